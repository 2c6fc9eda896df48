#pragma once

#include <QColor>
#include <QImage>

// A stand-in photograph for the pages: a diagonal blend between two colours.
QImage samplePhoto(int width, int height, QColor from, QColor to);
