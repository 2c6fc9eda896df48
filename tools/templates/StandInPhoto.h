#pragma once

#include <QImage>

// A landscape photograph drawn for the review pictures: sky, sun, hills and a lake, its colours
// and layout varied by the number, so that neighbouring holders show different pictures.
QImage standInPhoto(int number, int width, int height);
