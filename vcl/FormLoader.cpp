// Builds a form from its description: the form's own properties, then each
// described object, created by class, named, parented, given its properties
// and bound to its field; then OnCreate.

#include "vcl/FormLoader.h"

#include "vcl/ComponentClasses.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"

namespace vcl {

namespace {

// Sets the properties in the order they were written; when one is given twice, both are set and
// the later one comes last. cls must be the class info of target, since its setters get target
// only as a TComponent.
void ApplyProperties(TComponent& target, const TClassInfo& cls, const TDescribedObject& object,
                     const TFormBinder& binder, const std::string& where) {
  for (const TDescribedProperty& property : object.properties) {
    const std::string at = where + ": object " + object.name + ": property " + property.name +
                           " (line " + std::to_string(property.line) + "): ";
    const TPropertyInfo* info = cls.FindProperty(property.name);
    if (info == nullptr) {
      throw EFormDescriptionError(at + "no such property of " + std::string(cls.name));
    }
    try {
      // A setter's EFormDescriptionError gets the place put in front of its message; exceptions of
      // other types pass through unchanged.
      info->set(target, property.value, binder);
    } catch (const EFormDescriptionError& error) {
      throw EFormDescriptionError(at + error.what());
    }
  }
}

}  // namespace

void TForm::LoadDescription(std::string_view description, const TFormBinder& binder) {
  const std::string where = std::string(binder.formClass) + " description";
  TDescribedObject root;
  try {
    root = ReadFormDescription(description);
  } catch (const EFormDescriptionError& error) {
    throw EFormDescriptionError(where + ": " + error.what());
  }
  if (root.className != binder.formClass) {
    throw EFormDescriptionError(where + ": object " + root.name + ": describes a " +
                                root.className + ", not a " + std::string(binder.formClass));
  }
  SetName(root.name);
  // The form's own properties are set before any child exists, even those written after the
  // children, because the tree keeps the two apart.
  ApplyProperties(*this, FormClassInfo(), root, binder, where);

  // One flag for each field, in the order of fieldNames, to find the fields left without an object
  // once the loop is done.
  std::vector<bool> bound(binder.fieldNames.size(), false);
  for (const TDescribedObject& child : root.children) {
    const std::string at =
        where + ": object " + child.name + " (line " + std::to_string(child.line) + "): ";
    const TClassInfo* cls = FindCreatableClass(child.className);
    if (cls == nullptr) {
      throw EFormDescriptionError(at + "unknown class " + child.className);
    }
    // The reader accepts objects nested to any depth, but only direct children of the form can be
    // built.
    if (!child.children.empty()) {
      throw EFormDescriptionError(at + "a " + child.className + " cannot hold other objects");
    }
    // Asked before the new component is created and named, so it cannot be the one that is found.
    if (FindComponent(child.name) != nullptr) {
      throw EFormDescriptionError(at + "the name is used twice");
    }
    std::size_t field = 0;
    // The first match wins. A name listed twice in fieldNames would leave its second entry
    // unbound, and the check after the loop would throw.
    while (field < binder.fieldNames.size() && binder.fieldNames[field] != child.name) {
      ++field;
    }
    if (field == binder.fieldNames.size()) {
      throw EFormDescriptionError(at + std::string(binder.formClass) + " has no field " +
                                  child.name);
    }
    TComponent* component = cls->create(this);
    component->SetName(child.name);
    // Bound before its properties are set, so code that a setter sets off finds this field filled,
    // though the fields of later objects are not yet bound.
    if (!binder.bindField(field, component)) {
      throw EFormDescriptionError(at + "a " + child.className + " does not fit the field " +
                                  child.name);
    }
    bound[field] = true;
    // A component that is not a control gets no parent; it is still created with the form as its
    // argument, named and bound.
    if (auto* control = dynamic_cast<TControl*>(component)) {
      control->SetParent(this);
    }
    ApplyProperties(*component, *cls, child, binder, where);
  }
  // With fields Button1 and Label1 and only Button1 described, bound is {true, false} and the
  // error names Label1.
  for (std::size_t field = 0; field < bound.size(); ++field) {
    if (!bound[field]) {
      throw EFormDescriptionError(where + ": object " + std::string(binder.fieldNames[field]) +
                                  ": the field has no object in the description");
    }
  }
  // Not through the event boundary: a form whose creation fails must stop
  // the program's start-up rather than run half built.
  if (onCreate_) {
    onCreate_(this);
  }
}

}  // namespace vcl
