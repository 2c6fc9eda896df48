// Headers nearly every source file above the foundation includes, precompiled once per target
// when files are compiled one by one (see QuorvantaModule.cmake).
#pragma once
#include "PrecompiledCore.h"
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
