#pragma once
// The active window and its focus told again to a screen reader that Qt's
// bridge reached late (for the layer's own code; it includes Qt).
//
// Qt's AT-SPI bridge finds the accessibility bus by asking the session bus,
// and comes up when the answer arrives. On a busy machine that can be after
// the window has been shown, activated and given the focus: Qt drops what
// it would have told the reader then, and the reader, which learns of a new
// window from those events, says nothing of it until the user moves the
// focus. When the bridge comes up while a window of the program is active,
// the layer tells it once that the window is active and where the focus
// is, as Qt would have.

class QAccessibleEvent;

namespace vcl {

// Watches for accessibility turning on, and then replays the activation to
// Qt's bridge; safe to call again.
void ReplayActivationWhenAccessibilityStarts();

// Tells tell, in this order, that the window with the focus is active and
// which control has the focus, where a window of the program is active;
// nothing where none is.
void ReplayActivation(void (*tell)(QAccessibleEvent*));

}  // namespace vcl
