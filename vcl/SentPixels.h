#pragma once
// Layer-internal: the memory of the pixels the X server already holds,
// given back while the program rests.
//
// Without X shared memory (Application.cpp) Qt's X11 backing store keeps
// a window's pixels twice: in its own image, which the widgets paint into,
// and in a pixmap of the X server's, which it sends each paint's changes to
// and puts the window on screen from. Once a paint is sent, nothing is read
// from the image again but what a later paint writes first: an uncovered
// window is copied from the pixmap, and a repaint paints its whole area
// before sending it. So the image's pages can go back to the system while
// the window shows, and a page comes back (zeroed) only when a paint
// touches it. For this program's window that is 110 KiB of a heap of
// 1.3 MiB, given back ten seconds after the last input (CaretBlink.h).
//
// On Wayland a window's buffers are shared with the compositor and copied
// into each other, and the offscreen platform's image is what a grab of
// the window reads: there the images stay as they are.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vcl {

// The whole pages of memory within [begin, begin + size): those that hold
// nothing else.
struct PageSpan {
  std::uintptr_t first = 0;
  std::uintptr_t end = 0;
  bool operator==(const PageSpan&) const = default;
};
PageSpan WholePagesWithin(std::uintptr_t begin, std::size_t size, std::size_t pageSize);

// Whether a window's backing store may be given back: on X11, for a window
// put on screen (not one painted only to be grabbed), whose backing store
// is one image.
bool SentPixelsReleasable(std::string_view platform, bool shownOnScreen, bool oneImage);

// Gives the whole pages within size bytes at data back to the system: the
// bytes there read as zero from then on, the rest stays. The bytes given
// back.
std::size_t GiveBackPages(const void* data, std::size_t size);

// Once Qt has painted and sent what it has been asked to paint (the
// caret's last repaint, at rest), gives back the images of the program's
// shown windows.
void ReleaseSentPixelsSoon();

}  // namespace vcl
