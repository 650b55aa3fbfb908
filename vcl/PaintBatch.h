#pragma once
// Painting a few small changes straight into a window's backing store.
//
// A tick changes a digit or two of each running row's time. Handed to Qt as
// updates, each change is posted, found again by walking the window's
// widgets, painted in a paint event of its own with a painter of its own
// and sent to the X server as an image of its own. While a batch is open
// (a timer opens one around its handler), a widget can hand the batch the
// small area it changed instead: when the batch closes, each window's areas
// are painted into its backing store and sent to the screen in one go.
// Wherever that cannot be done (no batch, a nested event loop, a window not
// on screen, a platform whose buffers are not simply there to be painted
// on, an area covered or clipped), Qt is asked to repaint it, as before.

class QImage;
class QPoint;
class QRect;
class QWidget;

namespace vcl {

class WindowPlace;

// A widget that paints some of its changes through a batch.
class PaintsInBatch {
 public:
  // Paints area (in the widget's coordinates) of store, the window's
  // backing store, where the widget stands at offset, touching no pixel
  // outside the area; it may leave the painting to Finish. False when it
  // cannot as things are now: Qt then repaints the area.
  virtual bool PaintOver(QImage& store, const QPoint& offset, const QRect& area) = 0;

  // Once every area of the window is given, before it is sent to the screen.
  virtual void Finish(QImage& store) = 0;

  // Where the widget stands in its window, kept by it.
  virtual WindowPlace& Place() = 0;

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

  // Whether batches can paint on this platform at all.
  static bool PaintsInPlace();

  // Paints what the open batches took and sends it to the screen now:
  // before a nested event loop, which would hold it back until it ends.
  static void PaintTaken();
};

}  // namespace vcl
