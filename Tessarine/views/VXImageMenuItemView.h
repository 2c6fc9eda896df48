#pragma once

#include "Tessarine/foundation/WeakInterface.h"
#include "Tessarine/views/VXImageMenuItemViewDelegate.h"

#include "platform/appkit/Image.h"
#include "platform/appkit/TextAttributes.h"
#include "platform/appkit/View.h"

#include <QUrl>

#include <optional>

namespace Tessarine {

// One picture item of an image pop-up's menu: the image covering the item (scaled by `zoom`
// around its centre), a title centred over it, and the accent colour while highlighted. A
// release tells the delegate.
class VXImageMenuItemView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(QSizeF defaultSize READ defaultSize WRITE setDefaultSize)
public:
    explicit VXImageMenuItemView(QWidget *parent = nullptr);

    platform::appkit::TextAttributes titleAttributes() const { return m_titleAttributes; }
    void setTitleAttributes(const platform::appkit::TextAttributes &attributes) { m_titleAttributes = attributes; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    const std::optional<platform::appkit::Image> &image() const { return m_image; }
    void setImage(const std::optional<platform::appkit::Image> &image) { m_image = image; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom) { m_zoom = zoom; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    QUrl imageURL() const { return m_imageURL; }
    void setImageURL(const QUrl &url) { m_imageURL = url; }
    VXImageMenuItemViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(VXImageMenuItemViewDelegate *delegate) { m_delegate = delegate; }
    QSizeF defaultSize() const { return m_defaultSize; }
    void setDefaultSize(const QSizeF &size) { m_defaultSize = size; }

    QSizeF intrinsicContentSize() const override { return m_defaultSize; }

    // The image covering the target with its aspect kept, centred on it.
    static QRectF coveringRect(const QSizeF &imageSize, const QRectF &target);
    // The bold 12-point system font.
    static QFont titleFont();

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    platform::appkit::TextAttributes m_titleAttributes;
    QString m_title;
    std::optional<platform::appkit::Image> m_image;
    double m_zoom = 1.0;
    bool m_highlighted = false;
    QUrl m_imageURL;
    WeakInterface<VXImageMenuItemViewDelegate> m_delegate;
    QSizeF m_defaultSize{150, 30};
};

}  // namespace Tessarine
