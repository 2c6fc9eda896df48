#include "application/scene/LMShadowView.h"

#include "platform/appkit/Event.h"
#include "platform/foundation/NotificationCenter.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <vector>

namespace {

// Spreads a black picture's coverage over its neighbours: two passes of a three-wide box,
// across and down, which comes close to a Gaussian of one pixel of the reduced picture.
void softenCoverage(QImage &picture)
{
    const int width = picture.width();
    const int height = picture.height();
    std::vector<double> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            alpha[size_t(y) * width + x] = qAlpha(picture.pixel(x, y));
    std::vector<double> spread(alpha.size());
    for (int pass = 0; pass < 4; ++pass) {
        const bool across = pass % 2 == 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double sum = 0;
                for (int d = -1; d <= 1; ++d) {
                    const int sx = across ? x + d : x;
                    const int sy = across ? y : y + d;
                    if (sx >= 0 && sx < width && sy >= 0 && sy < height)
                        sum += alpha[size_t(sy) * width + sx];
                }
                spread[size_t(y) * width + x] = sum / 3.0;
            }
        }
        alpha.swap(spread);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgba(0, 0, 0, int(std::lround(alpha[size_t(y) * width + x]))));
}

}  // namespace

LMShadowView::LMShadowView(QWidget *parent) : View(parent) {}

void LMShadowView::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    // The shadow is each subview's rectangle blurred: drawn into a picture reduced by the blur
    // radius with a margin of three radii, softened there and drawn back enlarged and smoothed.
    for (QObject *child : children()) {
        auto *subview = qobject_cast<QWidget *>(child);
        if (!subview || subview->isHidden() || !subview->testAttribute(Qt::WA_OpaquePaintEvent))
            continue;
        const QRectF frame = QRectF(subview->geometry());
        const double spread = 3.0 * shadowBlurRadius;
        const QRectF area = frame.adjusted(-spread, -spread, spread, spread);
        if (!area.intersects(dirtyRect))
            continue;
        const double step = shadowBlurRadius;
        const QSize small(std::max(1, int(std::ceil(area.width() / step))),
                          std::max(1, int(std::ceil(area.height() / step))));
        QImage shadow(small, QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        {
            QPainter shadowPainter(&shadow);
            shadowPainter.scale(1.0 / step, 1.0 / step);
            shadowPainter.fillRect(frame.translated(-area.topLeft()), Qt::black);
        }
        softenCoverage(shadow);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, shadow);
        painter.restore();
    }
}

void LMShadowView::mouseDown(const platform::appkit::Event &)
{
    // Kept, so that the press reaches nothing behind the backdrop.
}

void LMShadowView::mouseUp(const platform::appkit::Event &event)
{
    if (event.clickCount != 1)
        return;
    platform::foundation::NotificationCenter::defaultCenter().post(selectionChangedNotification,
                                                                   m_context.data());
}
