#include "platform/animation/TextLayer.h"

#include <QPainter>
#include <QTextOption>

namespace platform::animation {

void TextLayer::setString(const QString &string) { setValue("string", string); }
void TextLayer::setFont(const QFont &font) { setValue("font", font); }
void TextLayer::setFontSize(double size) { setValue("fontSize", size); }
void TextLayer::setForegroundColor(const QColor &colour) { setValue("foregroundColor", colour); }
void TextLayer::setAlignmentMode(Alignment alignment) { setValue("alignmentMode", int(alignment)); }
void TextLayer::setWrapped(bool wrapped) { setValue("wrapped", wrapped); }

QVariant TextLayer::value(const QString &key) const
{
    if (key == u"string") return m_string;
    if (key == u"font") return m_font;
    if (key == u"fontSize") return m_fontSize;
    if (key == u"foregroundColor") return m_foregroundColor;
    if (key == u"alignmentMode") return int(m_alignment);
    if (key == u"wrapped") return m_wrapped;
    return Layer::value(key);
}

bool TextLayer::assignValue(const QString &key, const QVariant &value)
{
    if (key == u"string") m_string = value.toString();
    else if (key == u"font") m_font = value.value<QFont>();
    else if (key == u"fontSize") m_fontSize = value.toDouble();
    else if (key == u"foregroundColor") m_foregroundColor = value.value<QColor>();
    else if (key == u"alignmentMode") m_alignment = Alignment(value.toInt());
    else if (key == u"wrapped") m_wrapped = value.toBool();
    else return Layer::assignValue(key, value);
    return true;
}

bool TextLayer::isAnimatableKey(const QString &key) const
{
    return key == u"fontSize" || key == u"foregroundColor" || Layer::isAnimatableKey(key);
}

void TextLayer::drawInContext(QPainter &painter)
{
    if (m_string.isEmpty() || m_fontSize <= 0)
        return;
    QFont font = m_font;
    font.setPointSizeF(m_fontSize);
    // Sizes are in bounds units, not typographic points of the device.
    font.setPixelSize(std::max(1, int(std::lround(m_fontSize))));
    Qt::Alignment horizontal = Qt::AlignLeft;
    switch (m_alignment) {
    case Alignment::Right: horizontal = Qt::AlignRight; break;
    case Alignment::Center: horizontal = Qt::AlignHCenter; break;
    case Alignment::Justified: horizontal = Qt::AlignJustify; break;
    case Alignment::Natural:
    case Alignment::Left: break;
    }
    QTextOption option(horizontal | Qt::AlignTop);
    option.setWrapMode(m_wrapped ? QTextOption::WordWrap : QTextOption::NoWrap);
    painter.save();
    painter.setFont(font);
    painter.setPen(m_foregroundColor);
    painter.drawText(bounds(), m_string, option);
    painter.restore();
}

std::shared_ptr<Layer> TextLayer::makePresentationCopy() const
{
    return std::make_shared<TextLayer>(*this);
}

}  // namespace platform::animation
