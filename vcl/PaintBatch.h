#pragma once
// Painting a few small changes straight into a window's backing store.
//
// A tick changes a digit or two of each running row's time. Handed to Qt as
// updates, each change is posted, found again by walking the window's
// widgets, painted in a paint event of its own with a painter of its own
// and sent to the X server as an image of its own. While a batch is open
// (a timer opens one around its handler), a widget can hand the batch the
// small area it changed instead: when the batch closes, each window's areas
// are painted into its backing store with one painter and sent to the
// screen in one go. Wherever that cannot be done (no batch, a nested event
// loop, a window not on screen, a platform whose buffers are not simply
// there to be painted on, an area covered or clipped), Qt is asked to
// repaint it, as before.

class QPainter;
class QPoint;
class QRect;
class QWidget;

namespace vcl {

// A widget that paints some of its changes through a batch.
class PaintsInBatch {
 public:
  // Paints area (in the widget's coordinates) with painter, whose device is
  // the window's backing store (an image), the widget at offset in it,
  // clipped to the area, or, when clippedTogether, to all of the batch's
  // areas in the window (none lies within another's reach): then it may
  // leave what it draws to Finish. False when it cannot as things are now:
  // Qt then repaints it.
  virtual bool PaintOver(QPainter& painter, const QPoint& offset, const QRect& area,
                         bool clippedTogether) = 0;

  // Once every area of the window is painted, before the painter ends.
  virtual void Finish(QPainter& painter) = 0;

  // The pixels that painting area could touch if it were not clipped.
  virtual QRect Reach(const QRect& area) const = 0;

 protected:
  ~PaintsInBatch() = default;
};

class PaintBatch {
 public:
  PaintBatch();
  ~PaintBatch();
  PaintBatch(const PaintBatch&) = delete;
  PaintBatch& operator=(const PaintBatch&) = delete;

  // Takes area of widget (which is painter) to paint when the batch
  // closes; false when no batch can, and the caller asks Qt to repaint it.
  static bool Take(QWidget& widget, PaintsInBatch& painter, const QRect& area);

  // Paints what the open batches took and sends it to the screen now:
  // before a nested event loop, which would hold it back until it ends.
  static void PaintTaken();
};

}  // namespace vcl
