#pragma once

#include "Tessarine/views/VXImageMenuItemView.h"
#include "Tessarine/views/VXImageMenuItemViewDelegate.h"

#include "platform/controls/PopUpButton.h"

#include <QList>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace Tessarine {

// A pop-up for choosing one image among image files: closed it shows the chosen image filling a
// rounded frame; its menu shows each image as a large picture item, after an optional item for
// no image. The owner sets the files, has the menu built with rebuildMenu() and hears a choice
// through the action.
class VXImagePopUpButton : public platform::controls::PopUpButton, public VXImageMenuItemViewDelegate {
    Q_OBJECT
    Q_PROPERTY(double zoom READ zoom WRITE setZoom)
    Q_PROPERTY(bool showEmptyImage READ showEmptyImage WRITE setShowEmptyImage)
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize)
    Q_PROPERTY(QString buttonTitle READ buttonTitle WRITE setButtonTitle)
public:
    explicit VXImagePopUpButton(QWidget *parent = nullptr);

    double zoom() const { return m_zoom; }
    void setZoom(double zoom) { m_zoom = zoom; }
    bool showEmptyImage() const { return m_showEmptyImage; }
    void setShowEmptyImage(bool show) { m_showEmptyImage = show; }
    QList<QUrl> imageURLs() const { return m_imageURLs; }
    void setImageURLs(const QList<QUrl> &urls) { m_imageURLs = urls; }
    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF &size) { m_viewSize = size; }
    // Kept for the owner; the button does not use it.
    QString buttonTitle() const { return m_buttonTitle; }
    void setButtonTitle(const QString &title) { m_buttonTitle = title; }
    const std::optional<platform::appkit::Image> &noImageImage() const { return m_noImageImage; }
    void setNoImageImage(const std::optional<platform::appkit::Image> &image) { m_noImageImage = image; }

    void rebuildMenu();
    // The item of the file, else the no-image item (or nothing without one).
    void select(const std::optional<QUrl> &imageURL);
    // The chosen item's picture, read once per selection; none when the item has no file.
    std::optional<platform::appkit::Image> selectedImage();
    VXImageMenuItemView *highlightedView() const { return m_highlightedView; }

    QSizeF intrinsicContentSize() const override { return m_viewSize; }
    void awakeFromNib() override;
    void imageMenuItemViewClicked(VXImageMenuItemView *view) override;

    static const std::optional<platform::appkit::Image> &popUpIcon();
    static QString noImageTitle();

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    void setHighlightedView(VXImageMenuItemView *view);
    VXImageMenuItemView *newItemView();

    double m_zoom = 1.0;
    bool m_showEmptyImage = true;
    QList<QUrl> m_imageURLs;
    QSizeF m_viewSize{150, 30};
    QString m_buttonTitle;
    std::optional<platform::appkit::Image> m_noImageImage;
    std::optional<std::optional<platform::appkit::Image>> m_selectedImage;
    QPointer<VXImageMenuItemView> m_highlightedView;
};

}  // namespace Tessarine
