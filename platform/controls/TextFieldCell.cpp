#include "platform/controls/TextFieldCell.h"

#include "platform/controls/TextField.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace platform::controls {

TextFieldCell::TextFieldCell(QObject *parent)
    : Cell(parent)
{
}

TextField *TextFieldCell::textField() const
{
    return qobject_cast<TextField *>(controlView());
}

void TextFieldCell::changed()
{
    if (controlView())
        controlView()->setNeedsDisplay();
}

void TextFieldCell::setDrawsBackground(bool draws)
{
    m_drawsBackground = draws;
    changed();
}

void TextFieldCell::setBackgroundColour(const QColor &colour)
{
    m_backgroundColour = colour;
    changed();
}

void TextFieldCell::setTextColour(const QColor &colour)
{
    m_textColour = colour;
    changed();
}

QColor TextFieldCell::effectiveTextColour() const
{
    if (m_textColour.isValid())
        return m_textColour;
    const QWidget *view = controlView();
    if (!view)
        return Qt::black;
    const TextField *field = textField();
    const QPalette::ColorRole role = field && !field->isBezeled() ? QPalette::WindowText : QPalette::Text;
    return view->palette().color(view->isEnabled() ? QPalette::Active : QPalette::Disabled, role);
}

void TextFieldCell::setWraps(bool wraps)
{
    m_wraps = wraps;
    changed();
}

QRectF TextFieldCell::textRectForBounds(const QRectF &frame) const
{
    const TextField *field = textField();
    if (field && field->isBezeled())
        return frame.adjusted(textInset, 2, -textInset, -2);
    return frame.adjusted(2, 0, -2, 0);
}

void TextFieldCell::drawBezelWithFrame(QPainter &painter, const QRectF &frame)
{
    TextField *field = textField();
    if (!field)
        return;
    const bool bezeled = field->isBezeled();
    if (m_drawsBackground || bezeled) {
        const QColor background = m_backgroundColour.isValid() ? m_backgroundColour : field->palette().color(QPalette::Base);
        if (m_drawsBackground || bezeled)
            painter.fillRect(frame.adjusted(1, 1, -1, -1), background);
    }
    if (!bezeled)
        return;
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = frame.toAlignedRect();
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (field->hasEditor() && field->editor().hasFocus())
        option.state |= QStyle::State_HasFocus;
    field->style()->drawPrimitive(QStyle::PE_FrameLineEdit, &option, &painter, field);
}

void TextFieldCell::drawInteriorWithFrame(QPainter &painter, const QRectF &frame)
{
    TextField *field = textField();
    if (!field || field->isEditable())
        return;
    const QRectF rect = textRectForBounds(frame);
    QString text = field->stringValue();
    QColor colour = effectiveTextColour();
    if (text.isEmpty()) {
        text = field->placeholderString();
        colour = field->palette().color(QPalette::PlaceholderText);
    }
    const QFont font = field->controlFont();
    const QFontMetricsF metrics(font);
    int flags = int(field->alignment() & Qt::AlignHorizontal_Mask);
    if (m_wraps) {
        flags |= Qt::TextWordWrap | Qt::AlignTop;
    } else {
        flags |= Qt::AlignVCenter | Qt::TextSingleLine;
        text = metrics.elidedText(text, Qt::ElideRight, rect.width() + 1);
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(rect, flags, text);
    painter.restore();
}

QSizeF TextFieldCell::cellSizeForBounds(const QRectF &bounds) const
{
    const TextField *field = textField();
    if (!field)
        return {};
    const QFontMetricsF metrics(field->controlFont());
    QString text = field->stringValue();
    if (text.isEmpty())
        text = field->placeholderString();
    const QSizeF margins = bounds.size() - textRectForBounds(bounds).size();
    QSizeF textSize;
    if (m_wraps) {
        const double width = field->width() > 0 ? textRectForBounds(field->bounds()).width() : 200;
        textSize = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).size();
    } else {
        textSize = QSizeF(metrics.horizontalAdvance(text), metrics.height());
    }
    return QSizeF(std::ceil(textSize.width() + margins.width() + 1), std::ceil(textSize.height() + margins.height()));
}

}  // namespace platform::controls
