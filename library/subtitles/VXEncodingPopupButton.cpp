/*
 * Fills a pop-up button from the encoding table and carries each code page as its item's tag. A
 * choice goes from itemChosen() to entrySelected(), which selects first and reports afterwards, so
 * a listener that calls selectedEncoding() gets the new value.
 */
#include "library/subtitles/VXEncodingPopupButton.h"

#include "library/subtitles/VXEncoding.h"
#include "platform/appkit/InterfaceLoader.h"

#include <QAction>

VXEncodingPopupButton::VXEncodingPopupButton(QWidget *parent)
    : PopUpButton(parent)
{
    setupButton();
}

VXEncodingPopupButton::VXEncodingPopupButton(const QRectF &frame, QWidget *parent)
    : VXEncodingPopupButton(parent)
{
    setFrame(frame);
}

void VXEncodingPopupButton::registerInterfaceClass()
{
    platform::appkit::InterfaceLoader::registerClass<VXEncodingPopupButton>(QStringLiteral("VXEncodingPopupButton"));
}

void VXEncodingPopupButton::setupButton()
{
    // Clearing first lets the method run again without doubling the items.
    removeAllItems();
    for (const std::optional<VXEncoding> &entry : VXEncoding::encodingTable()) {
        if (entry)
            addItemWithTitle(entry->name(), qint64(entry->codePage()));
        else
            addSeparatorItem();
    }
    selectItemAtIndex(0);
}

void VXEncodingPopupButton::entrySelected(QAction *item)
{
    if (!item || item->isSeparator() || indexOfItem(item) < 0)
        return;
    selectItemWithTag(tag(item));
    emit clicked();
    sendAction();
}

void VXEncodingPopupButton::itemChosen(QAction *item)
{
    entrySelected(item);
}

quint64 VXEncodingPopupButton::selectedEncoding() const
{
    // Undoes the cast to qint64 made in setupButton(); the 64 bits stay the same both ways.
    return quint64(tag(selectedItem()));
}

void VXEncodingPopupButton::selectItemWithEncoding(quint64 encoding)
{
    selectItemWithTag(qint64(encoding));
}
