#pragma once

#include "platform/appkit/View.h"
#include "platform/foundation/Color.h"

#include <optional>

namespace Tessarine {

// One cell of the swatch grid: a swatch over the checkerboard, or the plus sign of the add cell
// when it has no colour. A swatch offers "Delete" in its context menu.
class VXColorItemView : public platform::appkit::View {
    Q_OBJECT
public:
    static inline const QString deleteColorNotification = QStringLiteral("ItemViewDeleteColor");

    explicit VXColorItemView(QWidget *parent = nullptr);

    const std::optional<platform::foundation::Color> &color() const { return m_color; }
    void setColor(const std::optional<platform::foundation::Color> &color);

    // Posts deleteColorNotification with this view as object.
    void deleteColor();

signals:
    void clicked();
    // A drag from this cell began, and ended at a point of the view (its own coordinates).
    void dragStarted();
    // The drag left the grid the cell lies in.
    void draggedOut();
    void dragEnded(const QPointF &point);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::optional<platform::foundation::Color> m_color;
    QPointF m_pressPoint;
    bool m_dragging = false;
    bool m_draggedOut = false;
};

}  // namespace Tessarine
