#include "Tessarine/controls/VXComboButton.h"

#include "Tessarine/foundation/FloatingPointDescription.h"
#include "Tessarine/foundation/SystemColor.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>

namespace Tessarine {

VXComboButton::VXComboButton(QWidget *parent) : VXComboButton(false, parent) {}

VXComboButton::VXComboButton(bool pullsDown, QWidget *parent)
    : PopUpButton(pullsDown, parent), m_textField(new platform::controls::TextField(this))
{
    installTextField();
    connect(m_textField, &platform::controls::TextField::textDidChange, this, [this] {
        if (isContinuous())
            commitTypedText();
    });
    connect(m_textField, &platform::controls::TextField::textDidEndEditing, this, &VXComboButton::textDidEndEditing);
}

QRectF VXComboButton::textFieldFrame() const
{
    // 5 above the bottom edge and 3 below the top.
    return {7, 3, width() - 27.0, height() - 8.0};
}

void VXComboButton::installTextField()
{
    m_textField->setGeometry(textFieldFrame().toRect());
    m_textField->setBezeled(false);
    m_textField->setDrawsBackground(false);
    m_textField->setFont(controlFont());
    m_textField->setStringValue(title());
    m_textField->show();
    sync();
}

void VXComboButton::sync()
{
    m_textField->setStringValue(PopUpButton::title());
}

void VXComboButton::bindSelectedValue(QObject *model, const QByteArray &property)
{
    m_boundModel = model;
    m_boundProperty = property;
}

void VXComboButton::selectItemAtIndex(int index)
{
    PopUpButton::selectItemAtIndex(index);
    sync();
}

void VXComboButton::selectItem(QAction *item)
{
    PopUpButton::selectItem(item);
    sync();
}

void VXComboButton::selectItemWithTitle(const QString &title)
{
    PopUpButton::selectItemWithTitle(title);
    sync();
}

bool VXComboButton::selectItemWithTag(qint64 tag)
{
    const bool found = PopUpButton::selectItemWithTag(tag);
    sync();
    return found;
}

void VXComboButton::setTitle(const QString &title)
{
    PopUpButton::setTitle(title);
    m_textField->setStringValue(PopUpButton::title());
}

void VXComboButton::setStringValue(const QString &text)
{
    setTitle(text);
    sync();
}

void VXComboButton::setTitleForNumber(const QVariant &number, const QString &defaultForm)
{
    const QString formatted = formatter() ? formatter()->stringForObjectValue(number) : QString();
    PopUpButton::setTitle(formatted.isEmpty() ? defaultForm : formatted);
    sync();
}

void VXComboButton::setDoubleValue(double value)
{
    setTitleForNumber(value, floatingPointDescription(value));
}

void VXComboButton::setIntegerValue(qint64 value)
{
    setTitleForNumber(value, QString::number(value));
}

void VXComboButton::setEnabled(bool enabled)
{
    PopUpButton::setEnabled(enabled);
    m_textField->setEnabled(isEnabled());
}

bool VXComboButton::sendAction()
{
    if (!m_isActionFromTextField)
        sync();
    return PopUpButton::sendAction();
}

void VXComboButton::awakeFromNib()
{
    PopUpButton::awakeFromNib();
    installTextField();
}

void VXComboButton::commitTypedText()
{
    const QString text = m_textField->stringValue();
    if (m_itemAddedWhileEditing) {
        removeItemAtIndex(indexOfItem(m_itemAddedWhileEditing));
        m_itemAddedWhileEditing = nullptr;
    }
    const bool isNew = indexOfItemWithTitle(text) < 0;
    PopUpButton::setTitle(text);
    if (isNew)
        m_itemAddedWhileEditing = itemWithTitle(text);
    m_isActionFromTextField = true;
    if (m_boundModel && !m_boundProperty.isEmpty())
        m_boundModel->setProperty(m_boundProperty.constData(), text);
    sendAction();
    m_isActionFromTextField = false;
}

void VXComboButton::textDidEndEditing()
{
    if (!isContinuous())
        commitTypedText();
    // The next round of editing keeps what this one added.
    m_itemAddedWhileEditing = nullptr;
}

void VXComboButton::resizeEvent(QResizeEvent *event)
{
    PopUpButton::resizeEvent(event);
    m_textField->setGeometry(textFieldFrame().toRect());
}

void VXComboButton::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    PopUpButton::drawRect(painter, dirtyRect);
    // The text area: rounded at its left corners only, with a shadow falling inwards from the
    // top-left edges.
    const QRectF area(3, 2, width() - 23.0, height() - 6.0);
    QPainterPath shape;
    const double r = 3;
    shape.moveTo(area.left() + r, area.top());
    shape.lineTo(area.right(), area.top());
    shape.lineTo(area.right(), area.bottom());
    shape.lineTo(area.left() + r, area.bottom());
    shape.arcTo(QRectF(area.left(), area.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
    shape.lineTo(area.left(), area.top() + r);
    shape.arcTo(QRectF(area.left(), area.top(), 2 * r, 2 * r), 180, -90);
    shape.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape);
    painter.fillPath(shape, systemColor(*this, QStringLiteral("textBackgroundColor")));
    for (int step = 0; step < 3; ++step) {
        QColor shade(0, 0, 0);
        shade.setAlphaF(0.7f * (0.35f - 0.1f * float(step)));
        painter.setPen(QPen(shade, 1));
        painter.drawPath(shape.translated(0.5 + step, 0.5 + step));
    }
    painter.restore();
}

}  // namespace Tessarine
