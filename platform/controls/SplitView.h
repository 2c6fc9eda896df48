#pragma once

#include "platform/appkit/View.h"

#include <functional>

namespace platform::controls {

// Panes side by side (vertical dividers) or one above the other, with dividers the user drags.
// A divider's position is the coordinate of its leading edge along the split axis; it is kept
// between the panes around it and within the limits the delegate callbacks give. When the split
// view changes size, the last pane takes the difference unless resizeSubviews is set.
class SplitView : public appkit::View {
    Q_OBJECT
    Q_PROPERTY(bool vertical READ isVertical WRITE setVertical)
public:
    explicit SplitView(QWidget *parent = nullptr);

    // True: dividers are vertical and the panes lie side by side.
    bool isVertical() const { return m_vertical; }
    void setVertical(bool vertical);
    double dividerThickness() const { return 1; }

    QList<QWidget *> arrangedSubviews() const { return m_panes; }
    void addArrangedSubview(QWidget *pane);
    void removeArrangedSubview(QWidget *pane);

    double positionOfDivider(int index) const;
    void setPosition(double position, int dividerIndex);
    // The rectangle of a divider, widened for grabbing.
    QRectF dividerRect(int index) const;

    // Limits for a proposed position; each answers the proposal unchanged by default.
    std::function<double(double proposed, int dividerIndex)> constrainMinCoordinate;
    std::function<double(double proposed, int dividerIndex)> constrainMaxCoordinate;
    // Lays the panes out after the split view changed from oldSize, instead of the default.
    std::function<void(const QSizeF &oldSize)> resizeSubviews;
    // After a divider moved.
    std::function<void(int dividerIndex)> didResizeSubviews;

    // Widgets placed inside in an interface file become the panes, in their order.
    void awakeFromNib() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const appkit::Event &event) override;
    void mouseDragged(const appkit::Event &event) override;
    void mouseUp(const appkit::Event &event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double along(const QPointF &point) const { return m_vertical ? point.x() : point.y(); }
    double lengthOf(const QWidget *pane) const { return m_vertical ? pane->width() : pane->height(); }
    double total() const { return m_vertical ? width() : height(); }
    // Gives each pane its length, in order, the last taking what is left.
    void placePanes(const QList<double> &lengths);
    QList<double> paneLengths() const { return m_lengths; }

    bool m_vertical = true;
    QList<QWidget *> m_panes;
    // The length each pane asks for; the last pane's is used only once another follows it.
    QList<double> m_lengths;
    int m_draggedDivider = -1;
    double m_grabOffset = 0;
};

}  // namespace platform::controls
