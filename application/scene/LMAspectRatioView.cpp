/*
 * Fits a view of fixed proportions into its superview and stretches its subviews over it. An event
 * filter on the superview reports its resizes, and a change of parent moves the filter to the new
 * one. Setters, filter and added children all lead to resizeWithOldSuperviewSize(), which computes
 * the frame, takes it and fills the subviews.
 */
#include "application/scene/LMAspectRatioView.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

LMAspectRatioView::LMAspectRatioView(QWidget *parent) : View(parent)
{
    watchSuperview();
}

LMAspectRatioView::~LMAspectRatioView()
{
    if (m_watchedSuperview)
        m_watchedSuperview->removeEventFilter(this);
}

void LMAspectRatioView::setAspectRatio(double ratio)
{
    m_aspectRatio = ratio;
    resizeWithOldSuperviewSize();
    if (parentWidget())
        parentWidget()->update();
}

void LMAspectRatioView::setMargin(QSizeF margin)
{
    m_margin = margin;
    resizeWithOldSuperviewSize();
}

void LMAspectRatioView::setMaxSize(QSizeF size)
{
    m_maxSize = size;
    resizeWithOldSuperviewSize();
}

void LMAspectRatioView::setBackgroundColor(const QColor &colour)
{
    m_backgroundColor = colour;
    setNeedsDisplay();
}

QRectF LMAspectRatioView::frameInSuperviewOfSize(QSizeF superviewSize) const
{
    // With a superview of 1000 by 600, margins of 20 and the default maximum, w is 960 and h is
    // 560. A ratio of 1.5 is narrower than 960 / 560, so the height stays 560, the width becomes
    // 840 and the origin is (80, 20). A ratio of 2 keeps the width of 960 and gives a height of
    // 480.
    const double areaWidth = superviewSize.width();
    const double areaHeight = superviewSize.height();
    const double w = std::min(m_maxSize.width(), areaWidth - 2.0 * m_margin.width());
    const double h = std::min(m_maxSize.height(), areaHeight - 2.0 * m_margin.height());
    // A ratio that is not a positive number, or an area smaller than the margins, has no frame.
    if (!(m_aspectRatio > 0.0) || !std::isfinite(m_aspectRatio) || w <= 0.0 || h <= 0.0)
        return {};
    // Only the side derived from the ratio is rounded; the other keeps the full available length.
    double width = w;
    double height = h;
    if (w / h > m_aspectRatio)
        width = std::round(m_aspectRatio * h);
    else
        height = std::round(w / m_aspectRatio);
    return {(areaWidth - width) / 2.0, (areaHeight - height) / 2.0, width, height};
}

void LMAspectRatioView::resizeWithOldSuperviewSize()
{
    QWidget *superview = parentWidget();
    if (!superview)
        return;
    const QRectF frame = frameInSuperviewOfSize(QSizeF(superview->size()));
    // With no valid frame the view keeps the geometry it had, which also covers the time before a
    // ratio is set.
    if (frame.isEmpty())
        return;
    setFrame(frame);
    // Needed besides resizeEvent(), because a frame of unchanged size brings no resize event, as
    // when a subview is added to a container already in place.
    fillSubviews();
}

void LMAspectRatioView::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    painter.fillRect(dirtyRect, m_backgroundColor);
}

bool LMAspectRatioView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedSuperview && event->type() == QEvent::Resize)
        resizeWithOldSuperviewSize();
    return View::eventFilter(watched, event);
}

bool LMAspectRatioView::event(QEvent *event)
{
    // Qt sends ParentChange once the new parent is in place, so parentWidget() already gives the
    // new superview, or null.
    if (event->type() == QEvent::ParentChange)
        watchSuperview();
    // A subview added later fills the container like the others.
    if (event->type() == QEvent::ChildAdded)
        resizeWithOldSuperviewSize();
    return View::event(event);
}

void LMAspectRatioView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    fillSubviews();
}

void LMAspectRatioView::watchSuperview()
{
    if (m_watchedSuperview == parentWidget())
        return;
    if (m_watchedSuperview)
        m_watchedSuperview->removeEventFilter(this);
    m_watchedSuperview = parentWidget();
    if (m_watchedSuperview) {
        m_watchedSuperview->installEventFilter(this);
        resizeWithOldSuperviewSize();
    }
}

void LMAspectRatioView::fillSubviews()
{
    // children() also lists objects that are not widgets; the cast passes over them.
    for (QObject *child : children()) {
        if (auto *subview = qobject_cast<QWidget *>(child))
            subview->setGeometry(QRect(QPoint(), size()));
    }
}
