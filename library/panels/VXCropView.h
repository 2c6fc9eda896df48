#pragma once

#include "platform/appkit/View.h"

#include <QPointer>

#include <optional>

// A crop frame of a fixed aspect ratio over a displayed image: everything of the image outside
// the crop is darkened, and the crop is dragged by pressing anywhere on the image. The crop is
// kept relative to the image's area (0 to 1 on both axes), so it survives resizing. Until an
// image ratio is given, the image's area is the whole view.
//
// Geometry below is given from the bottom edge up (y up), as the crop's owners read it.
class VXCropView : public platform::appkit::View {
    Q_OBJECT
public:
    explicit VXCropView(QWidget *parent = nullptr);
    ~VXCropView() override;

    // Relative to the active area; stored unchanged.
    QRectF cropRect() const { return m_cropRect; }
    void setCropRect(const QRectF &rect);
    // Width / height of the crop in points; the crop is fitted again. Values that are not
    // positive numbers are ignored.
    double cropRatio() const { return m_cropRatio; }
    void setCropRatio(double ratio);
    // Width / height of the displayed image; the bounds' own ratio until set.
    double activeAreaRatio() const;
    void setActiveAreaRatio(double ratio);
    bool flexibleSize() const { return m_flexibleSize; }
    void setFlexibleSize(bool flexible) { m_flexibleSize = flexible; }

    // The largest rectangle of the image's ratio centred in the bounds, in view coordinates.
    QRectF activeArea() const { return m_activeArea; }
    // The crop in view coordinates.
    QRectF cropRectInView() const;
    bool isDragging() const { return m_isDragging; }

    void updateCropRect();
    // Fits the crop to its ratio around the relative centre, kept inside the area where it fits.
    void updateCropRectForCenter(const QPointF &center);

    void updateTrackingAreas() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;

private:
    void updateActiveArea();
    QVariant cursorKey() const;
    void popCursor();

    QRectF m_cropRect{0, 0, 1, 1};
    double m_cropRatio = 1;
    std::optional<double> m_activeAreaRatio;
    bool m_flexibleSize = false;
    QRectF m_activeArea;
    bool m_isDragging = false;
    QPointF m_dragLocation;
    QPointF m_dragCenter;
    QPointer<QWidget> m_cursorWindow;
};
