#pragma once
// Small helpers on plain text, without Qt: the layer reads the environment
// and splits lists (LANGUAGE, QT_QPA_PLATFORM, QT_PLUGIN_PATH) in both its
// component model and its window system.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace vcl {

// The variable's value, or "" where it is not set.
inline std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The non-empty parts of text between separators.
inline std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (start <= text.size()) {
    const auto end = std::min(text.find(separator, start), text.size());
    if (end > start) {
      parts.push_back(text.substr(start, end - start));
    }
    start = end + 1;
  }
  return parts;
}

}  // namespace vcl
