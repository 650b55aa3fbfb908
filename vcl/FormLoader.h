#pragma once
// How a form class ties its description to its C++ members.
//
// A form class lists, once, which described objects go into which of its
// fields and which of its methods the described events may name:
//
//   static const vcl::TFormBindings<TAboutForm> bindings{
//       "TAboutForm",
//       {vcl::BindField("Button1", &TAboutForm::Button1)},
//       {vcl::BindHandler("Button1Click", &TAboutForm::Button1Click)}};
//   LoadDescription(kAboutFormDescription, bindings.BinderFor(*this));
//
// A described object without a field, a field without an object, an object
// whose class does not fit its field and an event naming an unknown handler
// all stop the load with an EFormDescriptionError.

#include <functional>
#include <string_view>
#include <vector>

#include "vcl/Component.h"

namespace vcl {

// The bindings of one form object, with the form's type erased.
struct TFormBinder {
  std::string_view formClass;
  std::vector<std::string_view> fieldNames;
  // Stores the component in field number index; false when its class does
  // not fit the field.
  std::function<bool(std::size_t index, TComponent* component)> bindField;
  // The handler of that name bound to the form, or an empty one.
  std::function<TNotifyEvent(std::string_view name)> findHandler;
};

template <class F>
struct TFormBindings {
  struct Field {
    std::string_view name;
    std::function<bool(F&, TComponent*)> bind;
  };
  struct Handler {
    std::string_view name;
    void (F::*method)(TObject*);
  };

  std::string_view ClassName;
  std::vector<Field> Fields;
  std::vector<Handler> Handlers;

  TFormBinder BinderFor(F& form) const {
    TFormBinder binder;
    binder.formClass = ClassName;
    for (const Field& field : Fields) {
      binder.fieldNames.push_back(field.name);
    }
    binder.bindField = [this, &form](std::size_t index, TComponent* component) {
      return Fields.at(index).bind(form, component);
    };
    binder.findHandler = [this, &form](std::string_view name) -> TNotifyEvent {
      for (const Handler& handler : Handlers) {
        if (handler.name == name) {
          return [&form, method = handler.method](TObject* Sender) { (form.*method)(Sender); };
        }
      }
      return {};
    };
    return binder;
  }
};

// A form's field that points to a component of type C. Named, because
// clang-format 14 and 19 space a member pointer declarator differently
// ("C* F::*member", "C* F::* member") and the format check must give one
// verdict on both.
template <class F, class C>
using FieldOf = C* F::*;

template <class F, class C>
typename TFormBindings<F>::Field BindField(std::string_view name, FieldOf<F, C> member) {
  return {name, [member](F& form, TComponent* component) {
            C* typed = dynamic_cast<C*>(component);
            form.*member = typed;
            return typed != nullptr;
          }};
}

template <class F>
typename TFormBindings<F>::Handler BindHandler(std::string_view name, void (F::*method)(TObject*)) {
  return {name, method};
}

}  // namespace vcl
