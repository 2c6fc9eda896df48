#pragma once

#include "platform/controls/Button.h"

#include <QImage>

#include <functional>
#include <optional>

namespace platform::foundation {
class Bundle;
}

namespace Tessarine {

// A borderless button that is nothing but an image, with its own looks for hovering and pressing.
// Setting imageName to N loads N, N + "Hover" and N + "Down" from the program's bundle, or from
// the framework's when the program has no image N; the variants come only from the bundle that
// had N, and a missing variant is the normal image. Pressing wins over hovering. The action is
// sent on a release inside the button. Main thread only.
class VXImageButton : public platform::controls::Button {
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageNameText WRITE setImageNameText)
    Q_PROPERTY(bool isMouseHovered READ isMouseHovered WRITE setMouseHovered)
public:
    explicit VXImageButton(QWidget *parent = nullptr);

    QImage hoverImage() const { return m_hoverImage; }
    void setHoverImage(const QImage &image) { m_hoverImage = image; }
    QImage downImage() const { return m_downImage; }
    void setDownImage(const QImage &image) { m_downImage = image; }

    std::optional<QString> imageName() const { return m_imageName; }
    // Each present name loads the three images again; none keeps the current ones.
    void setImageName(const std::optional<QString> &name);

    // Told the new hover state after every assignment of it.
    std::function<void(VXImageButton *button, bool hovered)> mouseHovered;
    bool isMouseHovered() const { return m_isMouseHovered; }
    void setMouseHovered(bool hovered);
    bool isMouseDown() const { return m_isMouseDown; }

    QSizeF intrinsicContentSize() const override;
    void updateTrackingAreas() override;

    // The bundles images are looked up in (the program's and the framework's unless set; for
    // tests). The bundles must outlive the button.
    void setLookupBundles(const platform::foundation::Bundle *main, const platform::foundation::Bundle *framework);

    // The rectangle an image of that size is drawn into within the bounds, by the scaling.
    static QRectF imageRect(const QRectF &bounds, const QSizeF &imageSize, ImageScaling scaling);
    // The image drawn now: the pressed, hovered or normal one.
    QImage currentImage() const;

    static void registerClass();

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    bool event(QEvent *event) override;

private:
    QString imageNameText() const { return m_imageName.value_or(QString()); }
    void setImageNameText(const QString &name) { setImageName(name); }
    void loadImages(const QString &name);

    QImage m_hoverImage;
    QImage m_downImage;
    std::optional<QString> m_imageName;
    bool m_isMouseHovered = false;
    bool m_isMouseDown = false;
    const platform::foundation::Bundle *m_mainBundle = nullptr;
    const platform::foundation::Bundle *m_frameworkBundle = nullptr;
};

}  // namespace Tessarine
