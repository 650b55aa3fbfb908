#pragma once
// The texts of the two windows' form descriptions, compiled in from
// MainForm.fd and AboutForm.fd.

#include <string_view>

namespace forms {
extern const std::string_view kMainFormDescription;
extern const std::string_view kAboutFormDescription;
}  // namespace forms
