#pragma once

// Drawing images of the view layer: lookup by name with a safe empty fallback, nine-slice
// template drawing in a fill colour, tinted drawing and fitted copies. Rectangles are in the
// painter's coordinates (y grows downwards); an image's top cap inset is at the rectangle's top.

#include "Tessarine/foundation/PathsAndBlendModes.h"

#include "platform/appkit/Image.h"
#include "platform/foundation/Bundle.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace Tessarine {

// The main bundle's image of that name, else the framework's; else an empty image after the
// warning "Warning: Image <name> is missing.". Other bundles may stand in for the two.
platform::appkit::Image imageOrEmpty(const QString &name,
                                     const platform::foundation::Bundle &mainBundle = platform::foundation::Bundle::main(),
                                     const platform::foundation::Bundle &frameworkBundle = platform::foundation::Bundle::framework());

// The image stretched into the rectangle with its cap-inset corners unscaled and its middle
// bands stretched, its shape filled with the colour. With an operation the image is drawn first
// and the colour laid over it by the operation's blend mode, inside the image's shape. Insets that
// leave the image no stretchable middle draw the corners and leave the middle bands out.
void drawTemplate(QPainter &painter, const platform::appkit::Image &image, const QRectF &rect, const QColor &fillColor,
                  std::optional<CompositingOperation> operation = std::nullopt);

// The image in the rectangle: plainly without a colour; else the colour filled through the
// image's shape, with the image drawn over it by the operation's blend mode when one is given.
void draw(QPainter &painter, const platform::appkit::Image &image, const QRectF &rect,
                const std::optional<QColor> &color, std::optional<CompositingOperation> operation = std::nullopt);

// The same as draw(), in the rectangle of the image's own size centred at the point.
void draw(QPainter &painter, const platform::appkit::Image &image, const QPointF &centre,
          const std::optional<QColor> &color, std::optional<CompositingOperation> operation = std::nullopt);

// The image plainly at its own size, centred in the rectangle.
void drawCenteredInRect(QPainter &painter, const platform::appkit::Image &image, const QRectF &rect);

// A copy fitting the size in pixels of the primary screen, its size in points; an empty image
// gives an empty image.
platform::appkit::Image fittedInto(const platform::appkit::Image &image, const QSizeF &size);

}  // namespace Tessarine
