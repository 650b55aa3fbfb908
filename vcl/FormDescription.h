#pragma once
// The text of a form description, read into a tree. The grammar is in
// vcl/README.md. Reading checks only the syntax; whether classes, properties
// and values fit is checked when the tree is built into a form
// (FormLoader.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

struct TDescribedValue {
  enum class Kind { Integer, String, Identifier, Set };
  Kind kind = Kind::Integer;
  std::int64_t integer = 0;
  std::string text;              // a string's characters, or an identifier
  std::vector<std::string> set;  // the identifiers of a set
  // How the value reads in an error message.
  std::string Describe() const;
};

struct TDescribedProperty {
  std::string name;  // may be dotted: Font.Height
  TDescribedValue value;
  int line = 0;
};

struct TDescribedObject {
  std::string name;
  std::string className;
  std::vector<TDescribedProperty> properties;
  std::vector<TDescribedObject> children;
  int line = 0;
};

// Throws EFormDescriptionError naming the line at fault.
TDescribedObject ReadFormDescription(std::string_view text);

}  // namespace vcl
