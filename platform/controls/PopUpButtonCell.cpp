#include "platform/controls/PopUpButtonCell.h"

#include "platform/controls/PopUpButton.h"
#include "platform/controls/TemplateImage.h"

#include <QAction>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace platform::controls {

namespace {

QStyleOptionComboBox comboOption(const PopUpButton &button, const QRectF &frame)
{
    QStyleOptionComboBox option;
    option.initFrom(&button);
    option.rect = frame.toAlignedRect();
    option.editable = false;
    option.frame = button.isBordered();
    if (button.isHighlighted())
        option.state |= QStyle::State_Sunken | QStyle::State_On;
    option.subControls = QStyle::SC_All;
    option.activeSubControls = button.isHighlighted() ? QStyle::SC_ComboBoxArrow : QStyle::SC_None;
    return option;
}

}  // namespace

PopUpButtonCell::PopUpButtonCell(QObject *parent)
    : ButtonCell(parent)
{
}

PopUpButton *PopUpButtonCell::popUpButton() const
{
    return qobject_cast<PopUpButton *>(controlView());
}

StyledText PopUpButtonCell::shownTitle() const
{
    const PopUpButton *button = popUpButton();
    StyledText title = button->styledTitle();
    if (!button->pullsDown())
        title.text = button->titleOfSelectedItem();
    return title;
}

QImage PopUpButtonCell::shownImage() const
{
    const PopUpButton *button = popUpButton();
    if (button->pullsDown())
        return button->image();
    const QAction *item = button->selectedItem();
    if (!item || item->icon().isNull())
        return {};
    const int side = QFontMetricsF(button->controlFont()).height();
    return item->icon().pixmap(QSize(side, side), button->devicePixelRatioF()).toImage();
}

void PopUpButtonCell::drawBezelWithFrame(QPainter &painter, const QRectF &frame)
{
    PopUpButton *button = popUpButton();
    if (!button)
        return ButtonCell::drawBezelWithFrame(painter, frame);
    const QStyleOptionComboBox option = comboOption(*button, frame);
    button->style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, button);
}

QRectF PopUpButtonCell::contentRectForBounds(const QRectF &frame) const
{
    const PopUpButton *button = popUpButton();
    if (!button)
        return ButtonCell::contentRectForBounds(frame);
    const QStyleOptionComboBox option = comboOption(*button, frame);
    return QRectF(button->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, button));
}

void PopUpButtonCell::drawInteriorWithFrame(QPainter &painter, const QRectF &frame)
{
    PopUpButton *button = popUpButton();
    if (!button)
        return ButtonCell::drawInteriorWithFrame(painter, frame);
    painter.save();
    QRectF content = contentRectForBounds(frame).adjusted(2, 0, 0, 0);
    const QImage image = shownImage();
    if (!image.isNull()) {
        const QSizeF size = QSizeF(image.size()) / image.devicePixelRatio();
        const QRectF imageRect(content.x(), content.center().y() - size.height() / 2, size.width(), size.height());
        TemplateImage::draw(painter, image, imageRect, button->imageIsTemplate(), textColour());
        content.setLeft(imageRect.right() + gutter);
    }
    drawTitle(painter, shownTitle(), content);
    painter.restore();
}

QSizeF PopUpButtonCell::cellSizeForBounds(const QRectF &bounds) const
{
    const PopUpButton *button = popUpButton();
    if (!button)
        return ButtonCell::cellSizeForBounds(bounds);
    const QFontMetricsF metrics(button->controlFont());
    double widest = button->pullsDown() ? metrics.horizontalAdvance(button->title()) : 0;
    for (const QAction *item : button->itemArray())
        widest = std::max(widest, metrics.horizontalAdvance(item->text()) + (item->icon().isNull() ? 0 : metrics.height() + gutter));
    QStyleOptionComboBox option = comboOption(*button, QRectF(0, 0, 100, 20));
    const QSize content(int(std::ceil(widest)) + 4, int(std::ceil(metrics.height())));
    return QSizeF(button->style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, button));
}

}  // namespace platform::controls
