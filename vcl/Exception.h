#pragma once
// The platform's exception class. Everything the layer throws derives from
// it, so the program's entry can tell a platform failure from any other.

#include <stdexcept>
#include <string>

namespace vcl {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A form description that cannot be read or does not fit its form class. The
// message names the form, the object and the property at fault.
class EFormDescriptionError : public Exception {
 public:
  using Exception::Exception;
};

// The windowing system cannot be reached, so no window can be shown.
class EDisplayError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace vcl
