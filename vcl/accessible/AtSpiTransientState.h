#pragma once
// The transient state, which tells an AT-SPI client that an object changes
// without telling it (for the layer's own code; it includes Qt).
//
// A client library (libatspi) keeps an object's name, description and
// states once read, and reads them again only when an event says they
// changed, unless the object's states include transient. A control whose
// description follows a value that changes every second, without an event
// each time (a row's "R" button and run box say the row's time), is marked
// transient, so that a reader asking for its description gets the one of
// the moment instead of the one it read first.

#include <QList>
#include <QString>

namespace vcl {

// Whether a request over the accessibility bus asks for an object's states.
bool AsksForStates(const QString& interface, const QString& member);

// An AT-SPI state set (two words of 32 bits, low word first, as Qt's bridge
// sends it) with the transient state added; missing words count as empty.
QList<uint> WithTransientState(QList<uint> states);

}  // namespace vcl
