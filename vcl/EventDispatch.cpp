#include "vcl/EventDispatch.h"

#include <cstdio>

#include "vcl/Application.h"
#include "vcl/Exception.h"
#include "vcl/Translation.h"

namespace vcl {

namespace {

void Report(TObject* Sender, const std::exception& error) noexcept {
  if (Application != nullptr) {
    Application->HandleException(Sender, error);
  } else {
    std::fprintf(stderr, "%s\n", error.what());
  }
}

}  // namespace

void RaiseEvent(const TNotifyEvent& handler, TObject* Sender) noexcept {
  if (!handler) {
    return;
  }
  try {
    handler(Sender);
  } catch (const std::exception& error) {
    Report(Sender, error);
  } catch (...) {
    //: An error box's message for a failure that says nothing of itself.
    Report(Sender, Exception(Translate("Errors", "An unknown exception occurred")));
  }
}

}  // namespace vcl
