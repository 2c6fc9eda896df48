#pragma once

#include "Tessarine/controls/VXSegmentedFlowDelegate.h"
#include "Tessarine/controls/VXSegmentedFlowSegmentLayer.h"
#include "Tessarine/foundation/WeakInterface.h"

#include "platform/appkit/View.h"

#include <QImage>

#include <memory>
#include <optional>
#include <vector>

namespace Tessarine {

// A row of segments read like the steps of a flow: neighbours overlap with interlocking ends, the
// active step shows the selected picture, disabled steps shrink to their icon, the hovered step
// grows a little and may show a delete button under it. Clicks are only reported to the delegate,
// which then changes the flow.
class VXSegmentedFlow : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex)
public:
    explicit VXSegmentedFlow(QWidget *parent = nullptr);

    // The framework's segment pictures, read once.
    static const QImage &segmentImage();
    static const QImage &selectedSegmentImage();
    static const QImage &deleteImage();

    VXSegmentedFlowDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(VXSegmentedFlowDelegate *delegate) { m_delegate = delegate; }

    void registerSegment(const std::optional<platform::appkit::Image> &icon, const std::optional<QString> &title);
    // Ignored for an index out of range.
    void setEnabled(bool enabled, int segment);
    using QWidget::setEnabled;
    const std::vector<std::shared_ptr<VXSegmentedFlowSegmentLayer>> &segmentLayers() const { return m_segmentLayers; }

    std::optional<int> activeSegment() const { return m_activeSegment; }
    void setActiveSegment(std::optional<int> segment);
    // Stored only; setting it clears the active look of the old and the new index.
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    std::optional<int> hoverSegment() const { return m_hoverSegment; }
    std::optional<int> deleteSegment() const { return m_deleteSegment; }
    platform::animation::Layer &deleteLayer() const { return *m_deleteLayer; }

    // Positions are given in view coordinates (y down).
    void layoutSegments();
    void updateHover(const QPointF &point);
    void showDeleteLayer(int segment);

    QSizeF intrinsicContentSize() const override { return {350, 42}; }
    void updateTrackingAreas() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseMoved(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    bool isValid(int segment) const { return segment >= 0 && segment < int(m_segmentLayers.size()); }
    void setLook(int segment, bool active);
    // The first segment whose frame, narrowed by 9 at each side and grown by `grow` above and
    // below, holds the point.
    std::optional<int> segmentAt(const QPointF &point, double grow) const;

    std::optional<int> m_deleteSegment;
    std::shared_ptr<platform::animation::Layer> m_deleteLayer;
    std::vector<std::shared_ptr<VXSegmentedFlowSegmentLayer>> m_segmentLayers;
    WeakInterface<VXSegmentedFlowDelegate> m_delegate;
    std::optional<int> m_hoverSegment;
    int m_selectedIndex = -1;
    std::optional<int> m_activeSegment;
};

}  // namespace Tessarine
