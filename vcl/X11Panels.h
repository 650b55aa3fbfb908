#pragma once
// Layer-internal: reads what an X11 window manager says of the panels on
// its desktop, for working out each monitor's work area (see Placement.h).

#include <optional>

#include "vcl/Placement.h"

namespace vcl {

// None unless Qt runs on X11.
std::optional<PanelFacts> ReadX11Panels();

}  // namespace vcl
