#include "vcl/PaintRegion.h"

#include <QtGlobal>

namespace vcl {

namespace {

// Whether each area lies below the one before with a row between them: then
// each is a band of the region by itself, already in the region's order.
bool OneBandEach(std::span<const QRect> areas) {
  for (std::size_t i = 1; i < areas.size(); ++i) {
    if (areas[i].top() <= areas[i - 1].bottom() + 1) {
      return false;
    }
  }
  return true;
}

}  // namespace

QRegion RegionOf(std::span<const QRect> areas) {
  QRegion region;
  if (OneBandEach(areas)) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    region.setRects(QSpan<const QRect>(areas.data(), areas.size()));
#else
    region.setRects(areas.data(), static_cast<int>(areas.size()));
#endif
    return region;
  }
  for (const QRect& area : areas) {
    region += area;
  }
  return region;
}

}  // namespace vcl
