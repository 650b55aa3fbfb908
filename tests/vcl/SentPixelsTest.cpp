// The pages of a window's image given back while the program rests: which
// pages, on which platforms, and that what is given back reads as zero
// while every byte beside it stays.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "vcl/SentPixels.h"

namespace {

using vcl::PageSpan;

TEST(SentPixels, GivesBackOnlyThePagesWhollyWithin) {
  constexpr std::size_t page = 4096;
  const struct {
    std::uintptr_t begin;
    std::size_t size;
    PageSpan pages;
    const char* why;
  } cases[] = {
      {0x10000, 4 * page, {0x10000, 0x14000}, "aligned at both ends: all of it"},
      {0x10010, 4 * page, {0x11000, 0x14000}, "the first page holds bytes before it"},
      {0x10000, 4 * page - 1, {0x10000, 0x13000}, "the last page holds bytes after it"},
      {0x10010, 4 * page - 32, {0x11000, 0x13000}, "both"},
      {0x10010, page, {}, "less than a page from one page to the next"},
      {0x10000, page - 1, {}, "less than a page"},
      {0x10000, 0, {}, "nothing"},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(vcl::WholePagesWithin(each.begin, each.size, page), each.pages) << each.why;
  }
}

TEST(SentPixels, OnlyX11WindowsOnScreenWithOneImage) {
  const struct {
    std::string_view platform;
    bool shownOnScreen;
    bool oneImage;
    bool releasable;
  } cases[] = {
      {"xcb", true, true, true},
      // The compositor holds the buffers, and Qt copies one into the next.
      {"wayland", true, true, false},
      // Its image is what a grab of the window reads.
      {"offscreen", true, true, false},
      {"xcb", false, true, false},  // hidden, or painted only to be grabbed
      {"xcb", true, false, false},  // painted through a graphics API
  };
  for (const auto& each : cases) {
    EXPECT_EQ(vcl::SentPixelsReleasable(each.platform, each.shownOnScreen, each.oneImage),
              each.releasable)
        << each.platform << " shown " << each.shownOnScreen << " image " << each.oneImage;
  }
}

TEST(SentPixels, WhatIsGivenBackReadsAsZeroAndNothingBesideItChanges) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  constexpr std::size_t kPages = 8;
  const std::unique_ptr<unsigned char, decltype(&std::free)> memory(
      static_cast<unsigned char*>(std::aligned_alloc(page, kPages * page)), &std::free);
  ASSERT_NE(memory, nullptr);
  unsigned char* const bytes = memory.get();
  for (std::size_t i = 0; i < kPages * page; ++i) {
    bytes[i] = 0xab;
  }
  // From within the first page to within the sixth: the second to the fifth.
  EXPECT_EQ(vcl::GiveBackPages(bytes + 100, 5 * page), 4 * page);
  std::size_t changedBeside = 0;
  std::size_t keptWithin = 0;
  for (std::size_t i = 0; i < kPages * page; ++i) {
    const bool givenBack = i >= page && i < 5 * page;
    if (givenBack) {
      keptWithin += bytes[i] != 0 ? 1 : 0;
    } else {
      changedBeside += bytes[i] != 0xab ? 1 : 0;
    }
  }
  EXPECT_EQ(keptWithin, 0u);
  EXPECT_EQ(changedBeside, 0u);
  bytes[2 * page] = 7;  // a page given back can be written again
  EXPECT_EQ(bytes[2 * page], 7);
  EXPECT_EQ(vcl::GiveBackPages(bytes + 1, page), 0u);
}

}  // namespace
