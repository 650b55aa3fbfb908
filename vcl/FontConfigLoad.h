#pragma once
// The font configuration read beside Qt's start instead of after it.
//
// Qt reads fontconfig's configuration (dozens of XML files, then the font
// caches) the first time a widget measures text: about a quarter of the
// time from the application object to its window on screen, spent after
// Qt has loaded its platform plugin and connected to the display. Nothing in it needs either, so a
// thread of its own can do it while Qt starts; Qt then finds the
// configuration loaded.

#include <thread>

namespace vcl {

class FontConfigLoad {
 public:
  // Starts the load where fontconfig is in the process (Qt's font database
  // on Linux uses it), or does nothing.
  FontConfigLoad();
  // Waits for it: before anything asks fontconfig for a font, and before the
  // environment changes again (fontconfig reads it while loading).
  ~FontConfigLoad();

  // Whether a load was started.
  bool Started() const { return thread_.joinable(); }

 private:
  std::thread thread_;
};

}  // namespace vcl
