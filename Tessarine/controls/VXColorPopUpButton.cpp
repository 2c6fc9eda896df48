#include "Tessarine/controls/VXColorPopUpButton.h"

#include "Tessarine/foundation/ImageDrawing.h"

#include "platform/controls/TitleFitting.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace Tessarine {

using platform::foundation::Bundle;
using platform::foundation::Log;
using platform::controls::StyledText;

VXColorPopUpButton::VXColorPopUpButton(QWidget *parent)
    : VXPaletteControl(parent), m_backgroundImage(imageOrEmpty(QStringLiteral("ColorPopUpButtonBackground"))),
      m_normalImage(imageOrEmpty(QStringLiteral("ColorPopUpButton"))),
      m_downImage(imageOrEmpty(QStringLiteral("ColorPopUpButtonDown"))),
      m_popUpSymbol(imageOrEmpty(QStringLiteral("ColorButtonPopUpSymbol"))), m_titleFont(QApplication::font())
{
    m_titleFont.setPointSizeF(12);
    m_frame.drawFocusRingAround([this](QPainter &painter) { drawFocusRingMask(painter); });
}

StyledText VXColorPopUpButton::attributedTitle() const
{
    if (m_attributedTitle)
        return *m_attributedTitle;
    return StyledText{title(), m_titleFont, titleColor()};
}

void VXColorPopUpButton::drawFocusRingMask(QPainter &painter) const
{
    drawTemplate(painter, m_backgroundImage, rect(), Qt::black);
}

void VXColorPopUpButton::setColor(const std::optional<QColor> &color)
{
    m_color = color;
    setNeedsDisplay();
}

void VXColorPopUpButton::setInverted(bool inverted)
{
    m_inverted = inverted;
    setNeedsDisplay();
}

void VXColorPopUpButton::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    setNeedsDisplay();
}

QColor VXColorPopUpButton::titleColor() const
{
    if (!isEnabled())
        return m_frame.color(QStringLiteral("disabledControlUI"));
    if (m_color)
        return *m_color;
    return m_frame.color(m_inverted ? QStringLiteral("selectedControlText") : QStringLiteral("controlText"));
}

QRectF VXColorPopUpButton::symbolRect() const
{
    const QSizeF symbol = m_popUpSymbol.size();
    return QRectF(width() - m_symbolPadding - symbol.width(), height() / 2.0 - symbol.height() / 2, symbol.width(),
                  symbol.height());
}

QSizeF VXColorPopUpButton::intrinsicContentSize() const
{
    const StyledText shown = attributedTitle();
    const QFontMetricsF shownMetrics(shown.font.value_or(m_titleFont));
    double widest = shownMetrics.horizontalAdvance(shown.text);
    const QFontMetricsF itemMetrics(m_titleFont);
    for (const QString &item : itemTitles())
        widest = std::max(widest, std::ceil(itemMetrics.horizontalAdvance(item)));
    return QSizeF(widest + m_padding.left() + m_padding.right(),
                  shownMetrics.height() + m_padding.top() + m_padding.bottom());
}

void VXColorPopUpButton::drawRect(QPainter &painter, const QRectF &)
{
    const QRectF bounds = rect();
    if (isBordered()) {
        drawTemplate(painter, m_backgroundImage, bounds, m_frame.color(QStringLiteral("controlBackground")));
        const QString face = !isEnabled() ? QStringLiteral("disabledControlUI")
                             : m_inverted ? QStringLiteral("selectedContentBackground") : QStringLiteral("controlAccent");
        drawTemplate(painter, isHighlighted() ? m_downImage : m_normalImage, bounds, m_frame.color(face));
    }
    drawTemplate(painter, m_popUpSymbol, symbolRect(),
                 isBordered() ? m_frame.color(QStringLiteral("controlBackground")) : titleColor());

    const QFontMetricsF metrics(m_titleFont);
    const double titleHeight = metrics.height();
    const QRectF titleRect(m_padding.left(),
                           m_padding.top() + (height() - m_padding.top() - m_padding.bottom()) / 2 - titleHeight / 2,
                           width() - m_padding.left() - m_padding.right() + 1, titleHeight);
    painter.save();
    painter.setFont(m_titleFont);
    painter.setPen(titleColor());
    QString text = title();
    const int flags = platform::controls::fitTitle(lineBreakMode(), metrics, text, titleRect.width());
    painter.drawText(titleRect, int((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter) | flags, text);
    painter.restore();
}

void VXColorPopUpButton::translateItems()
{
    const Bundle &own = bundleForClass<VXColorPopUpButton>();
    const int selected = indexOfSelectedItem();
    const int count = numberOfItems();
    for (QAction *item : itemArray()) {
        if (item->isSeparator())
            continue;
        std::optional<QString> text = localizedIfExists(item->text(), own, QStringLiteral("Menu"));
        if (!text && &own != &Bundle::main())
            text = localizedIfExists(item->text(), Bundle::main(), QStringLiteral("Menu"));
        if (text)
            item->setText(*text);
    }
    if (!toolTip().isEmpty())
        setToolTip(VXControlFrame::translated<VXColorPopUpButton>(toolTip()));
    if (selected < 0)
        setTitle(VXControlFrame::translated<VXColorPopUpButton>(title()));
    if (numberOfItems() != count)
        Log::line(QStringLiteral("Warning: Title added to '") + title() + QStringLiteral("' during translation"),
                  Log::Level::Warning);
    selectItemAtIndex(selected);
}

void VXColorPopUpButton::awakeFromNib()
{
    PopUpButton::awakeFromNib();
    m_frame.observe();
    if (!m_localized)
        translateItems();
}

}  // namespace Tessarine
