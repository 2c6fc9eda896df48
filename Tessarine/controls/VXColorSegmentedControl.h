#pragma once

#include "Tessarine/controls/VXPaletteControl.h"

#include "platform/controls/SegmentedControl.h"

#include <optional>
#include <vector>

namespace Tessarine {

// A segmented control drawn in palette colours and tracked by itself: a rounded frame, segments
// separated by one-point dividers, a default segment filled in the selection colour and a pressed
// one in the active selection colour. Segments take their fixed width or their content's natural
// width, stretched or squeezed above their fixed part to the control's width; a press finds its
// segment in that drawn geometry. Labels are translated from "Controls" on every load.
class VXColorSegmentedControl : public VXPaletteControl<platform::controls::SegmentedControl> {
    Q_OBJECT
    Q_PROPERTY(int defaultSegment READ defaultSegment WRITE setDefaultSegment)
public:
    // defaultSegment: the last segment is the default one.
    static constexpr int lastSegment = -1;
    // defaultSegment: the selected segment is the default one.
    static constexpr int selectedSegmentIsDefault = -2;

    explicit VXColorSegmentedControl(QWidget *parent = nullptr);

    int defaultSegment() const { return m_defaultSegment; }
    void setDefaultSegment(int segment);
    // The segment under the pressed button, none while no press is in progress.
    std::optional<int> pressedSegment() const { return m_highlighted; }

    // The fixed width when set, else the natural width of image (+ 8) and label (+ 16).
    double widthForSegment(int segment) const override;
    // Every segment's width, one point for the left edge and one per divider; 1 without segments.
    double totalSegmentWidth() const;
    // The enabled segment whose natural span (from x = 0) holds x; none for a disabled segment or
    // beyond the last.
    std::optional<int> segmentIndex(double x) const;
    // The segments as drawn in the current bounds, dividers left out.
    std::vector<QRectF> drawnSegmentRects() const;
    // The index that is drawn as the default segment, or none.
    std::optional<int> shownDefaultSegment() const;
    // The pressed segment while a press is in progress, else the platform's selection.
    int selectedSegment() const override;

    QSizeF intrinsicContentSize() const override;
    void awakeFromNib() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    // The enabled segment drawn at x (its divider counted with it); none beyond the last.
    std::optional<int> drawnSegmentIndex(double x) const;
    std::optional<int> enabledOnly(int segment) const;
    void drawSegment(QPainter &painter, int segment, const QRectF &rect, bool isDefault) const;

    int m_defaultSegment = lastSegment;
    std::optional<int> m_highlighted;
};

}  // namespace Tessarine
