/*
 * Recognises a request for states and sets one bit in the answer's list.
 */
#include "vcl/accessible/AtSpiTransientState.h"

namespace vcl {

namespace {

// AT-SPI's number for the transient state (ATSPI_STATE_TRANSIENT).
constexpr int kTransient = 28;

}  // namespace

bool AsksForStates(const QString& interface, const QString& member) {
  return interface == QLatin1String("org.a11y.atspi.Accessible") &&
         member == QLatin1String("GetState");
}

QList<uint> WithTransientState(QList<uint> states) {
  while (states.size() < 2) {
    states.append(0);
  }
  // Bit 28 falls in the first word: {0, 0} becomes {0x10000000, 0}.
  states[kTransient / 32] |= 1u << (kTransient % 32);
  return states;
}

}  // namespace vcl
