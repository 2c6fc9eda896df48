#pragma once

#include "platform/appkit/View.h"
#include "platform/foundation/Color.h"
#include "platform/imaging/Image.h"

#include <QImage>
#include <QPointer>
#include <QRectF>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::foundation {
class Timer;
}

class VXViewDelegate;

// The library's general image view: a bitmap or an image recipe drawn over an optional
// background, placed by a gravity (filling the bounds, or kept at its size or fitted and pinned
// to edges), stretched in nine parts around a stretch rectangle, with an opacity and an optional
// border. It can let clicks through, drag its window, stay in front of its siblings, keep its
// layer's transform when resized, and tell a delegate about clicks and autoresizing.
//
// Geometry below (placement, stretch rectangle) is given from the bottom left, y up.
class VXImageView : public platform::appkit::View {
    Q_OBJECT
public:
    // Gravity bits. Fill takes the bounds; otherwise the absent bits of an axis centre it.
    enum Gravity : int { top = 2, left = 8, right = 16, fill = 256 };

    explicit VXImageView(QWidget *parent = nullptr);
    ~VXImageView() override;

    QImage image() const { return m_image; }
    // A different image (a null one clears it) drops the recipe, resets the stretch rectangle to
    // the whole image and redraws; the same image again changes nothing.
    virtual void setImage(const QImage &image);
    platform::imaging::Image ciImage() const { return m_ciImage; }
    void setCIImage(const platform::imaging::Image &image);
    // The named image of the application; the name's options "x-y-width-height" give the
    // stretch rectangle.
    void setImageName(const QString &name);

    int gravity() const { return m_gravity; }
    void setGravity(int gravity);
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    // Stores the number without redrawing (interface files give it as text).
    void setOpacityString(const QString &opacity);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    platform::foundation::Color borderColor() const { return m_borderColor; }
    void setBorderColor(const platform::foundation::Color &color);
    void setBorderColorName(const QString &description);
    platform::foundation::Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const platform::foundation::Color &color) { m_backgroundColor = color; }
    void setBackgroundColorName(const QString &description);
    QRectF stretchRect() const { return m_stretchRect; }
    void setStretchRect(const QRectF &rect) { m_stretchRect = rect; }
    bool borderedImage() const { return m_borderedImage; }
    void setBorderedImage(bool bordered);
    bool noHitTesting() const { return m_noHitTesting; }
    void setNoHitTesting(bool none) { m_noHitTesting = none; }
    bool dragsWindow() const { return m_dragsWindow; }
    void setDragsWindow(bool drags) { m_dragsWindow = drags; }
    bool mouseDownCanMoveWindow() const { return m_dragsWindow; }
    bool protectTransform() const { return m_protectTransform; }
    void setProtectTransform(bool protect) { m_protectTransform = protect; }
    bool aspectFit() const { return m_aspectFit; }
    void setAspectFit(bool fit);
    bool keepFront() const { return m_keepFront; }
    void setKeepFront(bool keep);
    bool upscaleIfNeeded() const { return m_upscaleIfNeeded; }
    void setUpscaleIfNeeded(bool upscale) { m_upscaleIfNeeded = upscale; }
    bool hideImage() const { return m_hideImage; }
    void setHideImage(bool hide);
    // The delegate is a QObject implementing VXViewDelegate; held weakly.
    QObject *viewDelegate() const { return m_viewDelegate; }
    void setViewDelegate(QObject *delegate) { m_viewDelegate = delegate; }

    // Makes the other view's own drawing (not its subviews) this view's image.
    void captureView(platform::appkit::View &view);

    // The image's size; with an exact width or height fixed by the view's own constraint, the
    // other dimension follows the image's proportions.
    QSizeF intrinsicContentSize() const override;
    QSize minimumSizeHint() const override;

    // Sets the frame; with protectTransform the layer keeps its transform, without animation.
    void setFrame(const QRectF &frame);

    QWidget *hitTest(const QPointF &point) override;

    // Size of what would be drawn: the recipe's extent, else the bitmap's size.
    QSizeF imageSize() const;
    // Where an image of the given size is placed in bounds of the given size (y up).
    QRectF placementRect(const QSizeF &boundsSize, const QSizeF &imageSize) const;
    // The nine pieces (source in the image, destination from the placement's origin), y up,
    // whole numbers; empty pieces left out.
    static std::vector<std::pair<QRect, QRect>> nineParts(const QSizeF &imageSize, const QRectF &stretch,
                                                          const QSizeF &placedSize);

    // Keep-front: the repeating check, one check at the next pass of the event loop, and the
    // check itself.
    void updateKeepFrontTimer();
    void verifyKeepFrontHint();
    void keepFrontTimed();

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    // With its image hidden and no background it draws nothing (the icon grid's container).
    bool drawsOwnContent() const override { return !m_hideImage || m_backgroundColor.isValid(); }
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    VXViewDelegate *answeringDelegate() const;
    bool delegateTakesClicks() const;
    void drawImage(QPainter &painter, const QRectF &placement) const;

    QImage m_image;
    platform::imaging::Image m_ciImage;
    int m_gravity = fill;
    double m_opacity = 1.0;
    double m_borderWidth = 0;
    platform::foundation::Color m_borderColor;
    platform::foundation::Color m_backgroundColor;
    QRectF m_stretchRect;
    bool m_borderedImage = false;
    bool m_noHitTesting = false;
    bool m_dragsWindow = false;
    bool m_protectTransform = true;
    bool m_aspectFit = false;
    bool m_keepFront = false;
    bool m_upscaleIfNeeded = false;
    bool m_hideImage = false;
    QPointer<QObject> m_viewDelegate;
    std::shared_ptr<platform::foundation::Timer> m_keepFrontTimer;
    QPointF m_windowDragStart;
    std::optional<QSize> m_lastSuperviewSize;
};
