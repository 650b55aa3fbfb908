#pragma once
// Layer-internal: the classes a form description may create, and for each
// class the properties it may set, with the setter that checks the value's
// type. A class inherits the properties of its base.

#include <span>
#include <string_view>

#include "vcl/FormDescription.h"
#include "vcl/FormLoader.h"

namespace vcl {

using TPropertySetter = void (*)(TComponent& target, const TDescribedValue& value,
                                 const TFormBinder& binder);

struct TPropertyInfo {
  std::string_view name;
  TPropertySetter set;
};

struct TClassInfo {
  std::string_view name;
  const TClassInfo* base;
  TComponent* (*create)(TComponent* owner);  // null for classes only a form is
  std::span<const TPropertyInfo> properties;

  const TPropertyInfo* FindProperty(std::string_view property) const;
};

// A class a description may create by name, or null.
const TClassInfo* FindCreatableClass(std::string_view name);
// The properties of a form itself, for the description's outer object.
const TClassInfo& FormClassInfo();

}  // namespace vcl
