#pragma once
// The layer's part in what screen readers find (for the layer's own code;
// it includes Qt).
//
// Qt describes most widgets well by itself. The layer steps in for four
// things: a form's window is a frame or a dialog (an alert when it only
// says something, as a message box does), not an anonymous filler; an edit
// box answers text questions without Qt 6.4's hanging word code
// (AccessibleLineEdit.h); a label is named by the text it shows, which a
// label drawing its own glyphs does not hand to Qt (AccessibleLabel.h); and
// a description can follow a changing text without announcing each change.
//
// It also stands guard: a scroll area hands out no child past its last
// (AccessibleScrollArea.h), and requests over the accessibility bus are
// checked before Qt's bridge acts on them (AtSpiGuard.h). And where the
// bridge comes up after the window has taken the focus, the reader is told
// of the window and its focus all the same (ActivationReplay.h).

class QString;
class QWidget;

namespace vcl {

// Puts the layer's accessible interfaces in front of Qt's; safe to call
// again.
void InstallAccessibility();

// Sets widget's accessible description without telling screen readers it
// changed. A reader asks for a description when the user wants it (Orca's
// where-am-I) and speaks a change of the focused control's description at
// once, which for a time that changes every second would be a recital.
void SetAccessibleDescriptionQuietly(QWidget* widget, const QString& description);

}  // namespace vcl
