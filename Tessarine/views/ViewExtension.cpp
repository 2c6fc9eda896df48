#include "Tessarine/views/ViewExtension.h"

#include "Tessarine/foundation/ImageSaving.h"
#include "Tessarine/views/WindowExtension.h"
#include "platform/animation/Layer.h"
#include "platform/appkit/View.h"
#include "platform/appkit/WindowList.h"
#include "platform/controls/ScrollView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <deque>

namespace Tessarine {

namespace {

constexpr double cropMargin = 300;
constexpr double retryInterval = 0.3;

QList<QWidget *> subviews(const QWidget *view)
{
    QList<QWidget *> views;
    for (QWidget *child : view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            views.append(child);
    }
    return views;
}

// Whether enough of the view shows for its picture to mean something.
bool showsEnough(const QWidget *view)
{
    const QRectF visible = platform::controls::ScrollView::visibleRect(view);
    return visible.width() > std::min(view->width() / 2.0, 100.0)
        && visible.height() > std::min(view->height() / 2.0, 20.0);
}

// Hidden by hide(), not merely unshown with its window; a window draws whether on screen or not.
bool isHiddenView(const QWidget *view)
{
    return !view->isWindow() && view->isHidden() && view->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

QRectF grownBySixths(const QRectF &rect)
{
    return rect.adjusted(-rect.width() / 6, -rect.height() / 6, rect.width() / 6, rect.height() / 6);
}

// The tool tip below the view's lower edge on a white card with a soft shadow; answers the text's
// rectangle.
QRectF drawToolTip(QPainter &painter, const QString &text, const QPointF &topLeft)
{
    QFont font = QApplication::font();
    font.setPointSizeF(9);
    const QFontMetricsF metrics(font);
    const QRectF textRect(topLeft, metrics.size(0, text));
    const QRectF card = textRect.adjusted(-2, -2, 2, 2);
    painter.save();
    // The shadow: black at 0.6, 2 points right and down, softened over about 3 points.
    for (int ring = 3; ring >= 1; --ring) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, int(0.6 * 255 / 3)));
        painter.drawRoundedRect(card.translated(2, 2).adjusted(-ring + 1, -ring + 1, ring - 1, ring - 1), ring, ring);
    }
    painter.fillRect(card, QColor(255, 255, 255, int(0.85 * 255 + 0.5)));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
    return textRect;
}

}  // namespace

bool isMouseInside(const QWidget *view)
{
    return view && isMouseInside(view, QRectF(QPointF(), QSizeF(view->size())));
}

bool isMouseInside(const QWidget *view, const QRectF &rect)
{
    if (!platform::appkit::windowOf(view))
        return false;
    const QPointF pointer = view->mapFromGlobal(QCursor::pos());
    const QRectF area = rect.normalized();
    return pointer.x() >= area.left() && pointer.x() < area.right() && pointer.y() >= area.top()
        && pointer.y() < area.bottom();
}

void removeAllSubviews(QWidget *view)
{
    if (!view)
        return;
    // Nothing else owns a removed view: it leaves the tree now and is freed on the next pass.
    for (QWidget *subview : subviews(view)) {
        subview->hide();
        subview->setParent(nullptr);
        subview->deleteLater();
    }
}

void drawHierarchy(QWidget *view, QPainter *painter, const QRectF &rect)
{
    if (!view || isHiddenView(view))
        return;
    if (!painter || !painter->isActive()) {
        platform::foundation::Log::warning(QStringLiteral("Cannot draw, no context set"));
        return;
    }
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    painter->translate(rect.topLeft());
    view->render(painter, QPoint(), QRegion(), QWidget::RenderFlags());
    for (QWidget *subview : subviews(view))
        drawHierarchy(subview, painter, QRectF(subview->geometry()));
    painter->restore();
}

platform::appkit::Image captureImage(QWidget *view)
{
    if (!view || view->size().isEmpty())
        return {};
    const double scale = view->devicePixelRatioF();
    QImage picture(view->size() * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        view->render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    }
    return platform::appkit::Image::fromBitmap(picture, scale);
}

void makeLayerLowest(QWidget *view)
{
    if (!view || !view->parentWidget())
        return;
    const QList<QWidget *> siblings = subviews(view->parentWidget());
    if (!siblings.isEmpty() && siblings.front() != view)
        view->lower();
    auto *ownView = qobject_cast<platform::appkit::View *>(view);
    auto *superview = qobject_cast<platform::appkit::View *>(view->parentWidget());
    if (ownView && superview && ownView->layer().superlayer() == &superview->layer()
        && superview->layer().sublayers().front().get() != &ownView->layer())
        superview->layer().insertSublayer(ownView->layerPointer(), 0);
}

QWidget *firstSubview(const QWidget *view, const std::function<bool(const QWidget *)> &isOfClass,
                      const std::function<bool(const QWidget *)> &test, bool recursive)
{
    if (!view)
        return nullptr;
    const QList<QWidget *> direct = subviews(view);
    std::deque<QWidget *> queue(direct.begin(), direct.end());
    while (!queue.empty()) {
        QWidget *candidate = queue.front();
        queue.pop_front();
        if (isOfClass(candidate) && (!test || test(candidate)))
            return candidate;
        if (recursive) {
            for (QWidget *subview : subviews(candidate))
                queue.push_back(subview);
        }
    }
    return nullptr;
}

std::optional<QImage> imageShowingInWindow(QWidget *view, bool showToolTip)
{
    QWidget *window = platform::appkit::windowOf(view);
    if (!window || !showsEnough(view))
        return std::nullopt;
    const std::optional<platform::appkit::Image> whole = windowImage(window, false);
    if (!whole)
        return std::nullopt;
    const double scale = whole->representations().front().scale;
    const QImage picture = whole->cgImage(scale);
    if (picture.isNull())
        return std::nullopt;

    const QRectF viewRect(QPointF(view->mapTo(window, QPoint(0, 0))), QSizeF(view->size()));
    const QRectF crop = viewRect.adjusted(-cropMargin, -cropMargin, cropMargin, cropMargin)
                            .intersected(QRectF(QPointF(), whole->size()));
    QImage cropped((crop.size() * scale).toSize(), QImage::Format_RGB32);
    cropped.setDevicePixelRatio(scale);
    cropped.fill(Qt::white);
    QPainter painter(&cropped);
    painter.setRenderHint(QPainter::Antialiasing);
    QImage placed = picture;
    placed.setDevicePixelRatio(scale);
    painter.drawImage(-crop.topLeft(), placed);

    QRectF circled = grownBySixths(viewRect).translated(-crop.topLeft());
    if (showToolTip && !view->toolTip().isEmpty()) {
        const QPointF topLeft(viewRect.left() - crop.left() + 20, viewRect.bottom() - crop.top() - 8);
        circled = grownBySixths(drawToolTip(painter, view->toolTip(), topLeft));
    }
    painter.setPen(QPen(Qt::red, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circled);
    painter.end();
    return cropped;
}

void saveImageShowingInWindow(QWidget *view, const QString &path, bool showToolTip)
{
    if (!view)
        return;
    // The owner may delete the view at any time: the timer holds it weakly and ends with it.
    const QPointer<QWidget> guarded(view);
    platform::foundation::Timer::schedule(retryInterval, true, [guarded, path, showToolTip](platform::foundation::Timer &timer) {
        if (!guarded) {
            timer.invalidate();
            return;
        }
        const std::optional<QImage> picture = imageShowingInWindow(guarded, showToolTip);
        if (!picture)
            return;
        timer.invalidate();
        saveBitmapOfType(platform::appkit::Image::fromBitmap(*picture, picture->devicePixelRatio()),
                         platform::imaging::ImageFile::Format::Jpeg, path, true, {0.85});
    }, view);
}

}  // namespace Tessarine
