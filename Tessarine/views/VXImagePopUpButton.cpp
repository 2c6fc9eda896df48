#include "Tessarine/views/VXImagePopUpButton.h"

#include "Tessarine/colour/NSColor+Additions.h"
#include "Tessarine/foundation/LocalizedText.h"
#include "Tessarine/foundation/SystemColor.h"

#include "platform/foundation/Bundle.h"
#include "platform/imaging/QColorBridge.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QWidgetAction>

namespace Tessarine {

using platform::appkit::Image;

VXImagePopUpButton::VXImagePopUpButton(QWidget *parent) : PopUpButton(parent)
{
    connect(this, &PopUpButton::willHighlightItem, this, [this](QAction *item) {
        auto *action = qobject_cast<QWidgetAction *>(item);
        setHighlightedView(action ? qobject_cast<VXImageMenuItemView *>(action->defaultWidget()) : nullptr);
    });
}

const std::optional<Image> &VXImagePopUpButton::popUpIcon()
{
    static const std::optional<Image> icon = Image::named(QStringLiteral("PopUpIcon"), platform::foundation::Bundle::main());
    return icon;
}

QString VXImagePopUpButton::noImageTitle()
{
    static const QString title = localized(QStringLiteral("- No Image -"));
    return title;
}

void VXImagePopUpButton::awakeFromNib()
{
    PopUpButton::awakeFromNib();
    rebuildMenu();
}

VXImageMenuItemView *VXImagePopUpButton::newItemView()
{
    auto *view = new VXImageMenuItemView;
    view->setGeometry(0, 0, width(), height());
    view->setDefaultSize(size());
    view->setDelegate(this);
    return view;
}

void VXImagePopUpButton::rebuildMenu()
{
    const QString currentTitle = title();
    setHighlightedView(nullptr);
    removeAllItems();
    if (m_showEmptyImage) {
        VXImageMenuItemView *view = newItemView();
        if (m_noImageImage)
            view->setImage(m_noImageImage);
        else
            view->setTitle(noImageTitle());
        addItemWithView(currentTitle, view);
    }
    for (const QUrl &url : m_imageURLs) {
        VXImageMenuItemView *view = newItemView();
        view->setZoom(m_zoom);
        view->setImageURL(url);
        view->setImage(Image::fromFile(url.toLocalFile()));
        addItemWithView(QFileInfo(url.path()).completeBaseName(), view);
    }
}

void VXImagePopUpButton::select(const std::optional<QUrl> &imageURL)
{
    m_selectedImage.reset();
    const int offered = imageURL ? int(m_imageURLs.indexOf(*imageURL)) : -1;
    const int index = offered < 0 ? -1 : offered + (m_showEmptyImage ? 1 : 0);
    // Files changed without a new menu may name an item the menu does not have.
    if (index >= 0 && index < numberOfItems())
        selectItemAtIndex(index);
    else
        selectItemAtIndex(m_showEmptyImage && numberOfItems() > 0 ? 0 : -1);
    setNeedsDisplay();
}

std::optional<Image> VXImagePopUpButton::selectedImage()
{
    if (!m_selectedImage) {
        auto *action = qobject_cast<QWidgetAction *>(selectedItem());
        auto *view = action ? qobject_cast<VXImageMenuItemView *>(action->defaultWidget()) : nullptr;
        const bool hasFile = view && view->imageURL().isValid();
        m_selectedImage = hasFile ? Image::fromFile(view->imageURL().toLocalFile()) : std::nullopt;
    }
    return *m_selectedImage;
}

void VXImagePopUpButton::setHighlightedView(VXImageMenuItemView *view)
{
    if (m_highlightedView == view)
        return;
    if (m_highlightedView)
        m_highlightedView->setHighlighted(false);
    m_highlightedView = view;
    if (view)
        view->setHighlighted(true);
}

void VXImagePopUpButton::imageMenuItemViewClicked(VXImageMenuItemView *view)
{
    cancelTracking();
    select(view->imageURL().isValid() ? std::optional<QUrl>(view->imageURL()) : std::nullopt);
    sendAction();
}

void VXImagePopUpButton::drawRect(QPainter &painter, const QRectF &)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    QPainterPath frame;
    frame.addRoundedRect(bounds().adjusted(1, 1, -1, -1), 5, 5);
    painter.setClipPath(frame);
    painter.fillPath(frame, platform::imaging::toQColor(NSColorExtension::defaultSeparator()));
    std::optional<Image> picture = selectedImage();
    if (!picture)
        picture = m_noImageImage;
    if (picture && !picture->isEmpty()) {
        const QRectF target = VXImageMenuItemView::coveringRect(picture->size(), bounds().adjusted(1, 1, -1, -1));
        painter.drawImage(target, picture->cgImage(painter.device()->devicePixelRatioF() * target.width()
                                                   / picture->size().width()));
    } else if (m_showEmptyImage) {
        painter.setFont(VXImageMenuItemView::titleFont());
        painter.setPen(Qt::black);
        painter.drawText(bounds(), Qt::AlignCenter, noImageTitle());
    }
    painter.restore();
    if (const std::optional<Image> &icon = popUpIcon()) {
        const QSizeF size = icon->size();
        painter.drawImage(QRectF(width() - 8.0 - size.width(), (height() - size.height()) / 2, size.width(),
                                 size.height()),
                          icon->cgImage(painter.device()->devicePixelRatioF()));
    }
    QPainterPath border;
    border.addRoundedRect(bounds().adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.strokePath(border, QPen(systemColor(*this, QStringLiteral("gridColor")), 1));
}

}  // namespace Tessarine
