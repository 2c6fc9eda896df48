#include "platform/controls/SplitView.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace platform::controls {

namespace {

constexpr double grabMargin = 3;  // either side of a divider

}  // namespace

SplitView::SplitView(QWidget *parent)
    : View(parent)
{
}

void SplitView::setVertical(bool vertical)
{
    const QList<double> lengths = paneLengths();
    m_vertical = vertical;
    placePanes(lengths);
}

void SplitView::addArrangedSubview(QWidget *pane)
{
    if (!pane || m_panes.contains(pane))
        return;
    QList<double> lengths = paneLengths();
    lengths.append(lengthOf(pane));
    pane->setParent(this);
    m_panes.append(pane);
    pane->show();
    placePanes(lengths);
}

void SplitView::removeArrangedSubview(QWidget *pane)
{
    const qsizetype index = m_panes.indexOf(pane);
    if (index < 0)
        return;
    QList<double> lengths = paneLengths();
    lengths.removeAt(index);
    m_panes.removeAt(index);
    placePanes(lengths);
}

void SplitView::placePanes(const QList<double> &lengths)
{
    m_lengths = lengths;
    double position = 0;
    for (int i = 0; i < m_panes.size(); ++i) {
        const bool last = i == m_panes.size() - 1;
        const double length = std::max(0.0, last ? total() - position : lengths.value(i));
        const QRectF frame = m_vertical ? QRectF(position, 0, length, height()) : QRectF(0, position, width(), length);
        m_panes[i]->setGeometry(frame.toRect());
        position += length + dividerThickness();
    }
    setNeedsDisplay();
}

double SplitView::positionOfDivider(int index) const
{
    if (index < 0 || index + 1 >= m_panes.size())
        return 0;
    const QWidget *pane = m_panes[index];
    return m_vertical ? pane->geometry().right() + 1 : pane->geometry().bottom() + 1;
}

void SplitView::setPosition(double position, int dividerIndex)
{
    if (dividerIndex < 0 || dividerIndex + 1 >= m_panes.size())
        return;
    if (constrainMinCoordinate)
        position = std::max(position, constrainMinCoordinate(position, dividerIndex));
    if (constrainMaxCoordinate)
        position = std::min(position, constrainMaxCoordinate(position, dividerIndex));
    // Between the panes around the divider.
    const double start = dividerIndex == 0 ? 0 : positionOfDivider(dividerIndex - 1) + dividerThickness();
    const double end = dividerIndex + 2 < m_panes.size() ? positionOfDivider(dividerIndex + 1) - dividerThickness()
                                                        : total() - dividerThickness();
    position = qBound(start, position, std::max(start, end));
    QList<double> lengths = paneLengths();
    const double next = positionOfDivider(dividerIndex) + dividerThickness() + lengths[dividerIndex + 1];
    lengths[dividerIndex] = position - start;
    lengths[dividerIndex + 1] = next - position - dividerThickness();
    placePanes(lengths);
    if (didResizeSubviews)
        didResizeSubviews(dividerIndex);
}

QRectF SplitView::dividerRect(int index) const
{
    const double position = positionOfDivider(index);
    return m_vertical ? QRectF(position - grabMargin, 0, dividerThickness() + 2 * grabMargin, height())
                      : QRectF(0, position - grabMargin, width(), dividerThickness() + 2 * grabMargin);
}

void SplitView::drawRect(QPainter &painter, const QRectF &)
{
    const QColor line = palette().color(QPalette::Mid);
    for (int i = 0; i + 1 < m_panes.size(); ++i) {
        const double position = positionOfDivider(i);
        painter.fillRect(m_vertical ? QRectF(position, 0, dividerThickness(), height())
                                    : QRectF(0, position, width(), dividerThickness()),
                         line);
    }
}

void SplitView::mouseDown(const appkit::Event &event)
{
    m_draggedDivider = -1;
    for (int i = 0; i + 1 < m_panes.size(); ++i) {
        if (dividerRect(i).contains(event.locationInView)) {
            m_draggedDivider = i;
            m_grabOffset = along(event.locationInView) - positionOfDivider(i);
            return;
        }
    }
}

void SplitView::mouseDragged(const appkit::Event &event)
{
    if (m_draggedDivider >= 0)
        setPosition(along(event.locationInView) - m_grabOffset, m_draggedDivider);
}

void SplitView::mouseUp(const appkit::Event &)
{
    m_draggedDivider = -1;
}

void SplitView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    if (resizeSubviews)
        resizeSubviews(QSizeF(event->oldSize()));
    else
        placePanes(paneLengths());
}

void SplitView::awakeFromNib()
{
    // Placed once all are in, so that each keeps the length its file gave it.
    QList<double> lengths = paneLengths();
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (m_panes.contains(child))
            continue;
        lengths.append(lengthOf(child));
        m_panes.append(child);
    }
    placePanes(lengths);
}

}  // namespace platform::controls
