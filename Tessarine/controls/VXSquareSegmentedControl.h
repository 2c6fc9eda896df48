#pragma once

#include "platform/controls/SegmentedControl.h"

#include <optional>

namespace Tessarine {

// A segmented control with square corners and segments of equal width, drawn and tracked by
// itself in the desktop's system colours. A segment shows its image scaled to the content
// height, its label, or both side by side. The last pressed segment stays highlighted, which
// shows only once the selection has moved elsewhere.
class VXSquareSegmentedControl : public platform::controls::SegmentedControl {
    Q_OBJECT
public:
    explicit VXSquareSegmentedControl(QWidget *parent = nullptr);

    // The bounds' width shared equally; 0 without segments.
    double widthForSegment(int segment) const override;
    std::optional<int> indexOfHighlightedSegment() const { return m_highlighted; }

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    QColor systemColor(const QString &name) const;
    void drawContent(QPainter &painter, int segment, const QRectF &content) const;

    std::optional<int> m_highlighted;
};

}  // namespace Tessarine
