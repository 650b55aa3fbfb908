#pragma once
// What screen readers find in the layer's buttons and check boxes (for the
// layer's own code; it includes Qt).
//
// A control's description can follow a value that changes all the time, as
// a row's "R" button and run box say the row's time. Qt's own interface for
// buttons reads a stored description only, so keeping it current means
// writing it on every change: a copy per control per second, and an event
// on the accessibility bus each time unless it is hidden. The layer's
// buttons and check boxes carry a description source instead, asked at the
// moment a reader wants the description, and an interface of their own that
// answers as Qt's does in role, states, name, actions and their keys.

#include <QString>
#include <functional>

namespace vcl {

// Mixed into the layer's push button and check box widgets.
class DescriptionOnRequest {
 public:
  virtual ~DescriptionOnRequest() = default;

  // The description now; while unset or empty, the widget's stored one.
  std::function<QString()> describe;
};

// Puts the buttons' interface in front of Qt's; safe to call again.
void InstallButtonAccessibility();

}  // namespace vcl
