// The theme as its holders' editing delegate: snapping to the other holders and the canvas
// marks, with the guide lines shown while a holder is dragged, and copies made by a drag.
#include "application/windows/LMThemeController.h"

#include "application/holders/LMCanvasView.h"
#include "application/holders/LMPlaceholderView.h"

#include "library/controls/VXLineView.h"

#include <QWidget>

// Built anew on each call from where the holders stand now, so a result never rests on positions
// from an earlier step of the drag.
LMSnapping LMThemeController::snapping() const
{
    std::vector<QPointF> targets;
    // Room for five points per holder is an upper limit: of four holders with three placed ones,
    // 20 are reserved and 15 filled.
    targets.reserve(5 * m_holders.size());
    for (const std::shared_ptr<LMHolder> &holder : m_holders) {
        if (const auto *placed = dynamic_cast<const LMPlaceholderView *>(holder.get())) {
            const std::array<QPointF, 5> points = placed->snapPoints();
            targets.insert(targets.end(), points.begin(), points.end());
        }
    }
    return LMSnapping(std::move(targets), m_canvasView ? QSizeF(m_canvasView->size()) : QSizeF());
}

LMSnapping::Result LMThemeController::closest(const QPointF *points, std::size_t count) const
{
    return snapping().closest(points, count);
}

// The horizontal and vertical matches keep separate indexes, as x and y may come from different
// targets.
LMSnapTarget LMThemeController::closestSnap(std::span<const QPointF> points)
{
    const LMSnapping::Result result = closest(points.data(), points.size());
    return {QPointF(result.x, result.y), result.indexX, result.indexY};
}

void LMThemeController::duplicateAt(LMPlaceholderView *holder, QPointF position)
{
    duplicate(holder, position);
}

// The cast picks the overload for LMHolder; without it this method would call itself without end.
void LMThemeController::copyPlaceholder(LMPlaceholderView *holder)
{
    copyPlaceholder(static_cast<LMHolder *>(holder));
}

// Adds to the lines already there, so showSnaps clears them first. The count is not passed on:
// guideLines gets only the pointer.
void LMThemeController::addSnapsFor(const QPointF *points, std::size_t)
{
    VXLineView *lines = VXLineView::sharedLineSnapView();
    for (const VXLine &line : snapping().guideLines(points))
        lines->addLine(line);
}

void LMThemeController::showSnaps(const QPointF *points, std::size_t count)
{
    if (!m_canvasView || !m_canvasView->parentWidget())
        return;
    VXLineView *lines = VXLineView::sharedLineSnapView();
    QWidget *stage = m_canvasView->parentWidget();
    // Moving the shared view is needed only when it stands in another parent; later calls just
    // redraw. Qt hides a widget when its parent changes, hence the show().
    if (lines->parentWidget() != stage) {
        lines->setFollowsSuperviewSize(false);
        lines->setParent(stage);
        lines->setGeometry(m_canvasView->geometry());
        lines->show();
        // The shared view outlives every window: it leaves with the canvas, before the canvas's
        // container deletes what it holds.
        QObject::disconnect(m_snapGuard);
        m_snapGuard = connect(m_canvasView, &QObject::destroyed, lines, [lines] {
            lines->removeAllLines();
            lines->hide();
            lines->setParent(nullptr);
        });
    }
    lines->raise();
    lines->removeAllLines();
    addSnapsFor(points, count);
}

// Leaves the shared view alone when it stands under another parent, where another canvas may be
// using it. The guard is cut first, so that this canvas's later destruction cannot take the view
// away from its next user.
void LMThemeController::doneSnapping()
{
    VXLineView *lines = VXLineView::sharedLineSnapView();
    if (!m_canvasView || !m_canvasView->parentWidget() || lines->parentWidget() != m_canvasView->parentWidget())
        return;
    QObject::disconnect(m_snapGuard);
    lines->removeAllLines();
    lines->hide();
    lines->setParent(nullptr);
}
