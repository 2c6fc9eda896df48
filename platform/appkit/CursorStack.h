#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>

namespace platform::appkit {

// Cursors set for the whole program, last pushed on top: popping shows the one below again.
namespace CursorStack {

enum class SystemCursor { Arrow, OpenHand, ClosedHand, Copy, ResizeLeftRight, ResizeUpDown, IBeam, PointingHand };

QCursor systemCursor(SystemCursor cursor);
// The hot spot is in image pixels from the top left, kept inside the image.
QCursor imageCursor(const QImage &image, const QPoint &hotSpot);

void push(const QCursor &cursor);
// Popping an empty stack does nothing.
void pop();
int depth();

}  // namespace CursorStack

}  // namespace platform::appkit
