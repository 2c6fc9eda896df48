#pragma once

#include "platform/appkit/Control.h"

#include <QImage>
#include <QString>

#include <vector>

namespace platform::controls {

// A row of segments, each with a label or image, an optional fixed width and its own enabled
// and selected state. Selecting one deselects the others; selecting any toggles each segment on
// its own; momentary segments are selected only while pressed. A click on an enabled segment
// sends the action once. The value is the selected segment (the last one selected when several
// are), -1 for none.
class SegmentedControl : public appkit::Control {
    Q_OBJECT
    Q_PROPERTY(int segmentCount READ segmentCount WRITE setSegmentCount)
    Q_PROPERTY(QStringList labels READ labels WRITE setLabels)
    Q_PROPERTY(int selectedSegment READ selectedSegment WRITE setSelectedSegment)
    Q_PROPERTY(platform::controls::SegmentedControl::TrackingMode trackingMode READ trackingMode WRITE setTrackingMode)
public:
    enum class TrackingMode { SelectOne, SelectAny, Momentary };
    Q_ENUM(TrackingMode)

    explicit SegmentedControl(QWidget *parent = nullptr);

    int segmentCount() const { return int(m_segments.size()); }
    // New segments are empty and enabled; removed ones take their selection with them.
    void setSegmentCount(int count);
    QStringList labels() const;
    // As many segments as labels.
    void setLabels(const QStringList &labels);

    QString labelForSegment(int segment) const;
    void setLabel(const QString &label, int segment);
    QImage imageForSegment(int segment) const;
    void setImage(const QImage &image, int segment);
    // 0 sizes the segment to its content; subclasses may answer a width of their own.
    virtual double widthForSegment(int segment) const;
    void setWidth(double width, int segment);
    bool isEnabledForSegment(int segment) const;
    using Control::setEnabled;
    void setEnabled(bool enabled, int segment);
    bool isSelectedForSegment(int segment) const;
    void setSelected(bool selected, int segment);

    virtual int selectedSegment() const;
    // -1 deselects every segment.
    void setSelectedSegment(int segment);
    int indexOfSelectedItem() const { return selectedSegment(); }
    TrackingMode trackingMode() const { return m_trackingMode; }
    void setTrackingMode(TrackingMode mode);

    // The rectangle of a segment in the control, and the segment at a point (-1 for none).
    QRectF rectForSegment(int segment) const;
    int segmentAtPoint(const QPointF &point) const;
    int highlightedSegment() const { return m_pressedSegment; }

    QSizeF intrinsicContentSize() const override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const appkit::Event &event) override;
    void mouseDragged(const appkit::Event &event) override;
    void mouseUp(const appkit::Event &event) override;

private:
    struct Segment {
        QString label;
        QImage image;
        double width = 0;
        bool enabled = true;
        bool selected = false;
    };
    bool valid(int segment) const { return segment >= 0 && segment < segmentCount(); }
    double contentWidth(int segment) const;
    std::vector<double> segmentWidths() const;
    void selectionChanged(int lastSelected);

    std::vector<Segment> m_segments;
    TrackingMode m_trackingMode = TrackingMode::SelectOne;
    int m_pressedSegment = -1;
    bool m_pressInside = false;
};

}  // namespace platform::controls
