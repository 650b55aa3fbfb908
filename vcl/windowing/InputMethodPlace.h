#pragma once
// Keeps the input method told where the focused control is while the rows
// scroll.
//
// Qt tells the input method where a control is (its place in the window)
// when the control takes the focus, moves or is resized. A control inside a
// scrolled area never moves relative to its parent when the area scrolls, so
// without this the input method's candidate window opens where the control
// was before the scroll: after Tab brings a row below the fold into view, the
// candidates of its name box appear below the window.

class QAbstractScrollArea;

namespace vcl {

// After every scroll of area, tells the input method anew where the focused
// control inside it is and where its caret is.
void KeepInputMethodOnScroll(QAbstractScrollArea* area);

}  // namespace vcl
