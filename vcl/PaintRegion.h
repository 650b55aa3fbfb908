#pragma once
// Layer-internal: the region of the areas a paint batch paints in one
// window.
//
// Added to a region one by one, each area goes through the region's
// general merge; a tick's areas (the changed digits of a column of times,
// one below the other) need none: each is a band of its own, and the
// region is set from them as they are.

#include <QRect>
#include <QRegion>
#include <span>

namespace vcl {

// The region covering areas (none empty), in their order.
QRegion RegionOf(std::span<const QRect> areas);

}  // namespace vcl
