#pragma once
// Names for the cases of a table test, made from each case's reason, so that
// test listings and ctest show "exactly_one_day_wraps" rather than a dump of
// the case's bytes. Reasons must differ in their letters and digits.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testing_support {

inline std::string Identifier(std::string text) {
  for (char& c : text) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      c = '_';
    }
  }
  return text;
}

// For INSTANTIATE_TEST_SUITE_P with cases that carry a `why`.
struct NamedByWhy {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return Identifier(info.param.why);
  }
};

}  // namespace testing_support
