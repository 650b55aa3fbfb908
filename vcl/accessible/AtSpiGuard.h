#pragma once
// A check in front of Qt's AT-SPI bridge (for the layer's own code; it
// includes Qt).
//
// Qt's bridge answers the accessibility bus from one object it exports at
// /org/a11y/atspi/accessible, on its own connection to that bus. Once the
// bridge is up, the layer exports its own object there instead, which
// checks each request (AtSpiRequestCheck.h) and hands those it lets through
// to the bridge's object, unchanged or with their numbers in range. It uses
// only Qt's public D-Bus API; where a later Qt exports the bridge
// differently, nothing is put in front of it and the bridge answers alone.

class QAccessibleInterface;
class QRect;

namespace vcl {

// Puts the check in front of the bridge as soon as the bridge is up, now or
// whenever accessibility is turned on later; safe to call again.
void InstallAtSpiGuard();

// The character at offset of object's text, as the guard answers
// GetCharacterAtOffset: its code point, or 0 for none (offset -1, as the
// request check leaves an offset outside the text, or no text).
int CharacterAt(QAccessibleInterface* object, int offset);

// The box around the characters first to last of object's text, as the
// bridge answers a range's extents: in screen coordinates (coordType 0),
// or relative to the object's window (1) or parent (2); x and y -1 and no
// size when first > last. Two boxes are measured, whatever the range.
QRect RangeExtents(QAccessibleInterface* object, int first, int last, unsigned coordType);

}  // namespace vcl
