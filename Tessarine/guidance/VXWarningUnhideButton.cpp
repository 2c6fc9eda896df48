/*
 * A borderless button that draws its title centred over a background image and reports a size that
 * fits both. An explicit styled title takes precedence; without one, the style is made from the
 * plain title and the title colour. Measuring and drawing both go through attributedTitle() and
 * titleSize(), so changes to font or wrapping belong there.
 */
#include "Tessarine/guidance/VXWarningUnhideButton.h"

#include "Tessarine/foundation/ImageDrawing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace Tessarine {

using platform::controls::StyledText;

VXWarningUnhideButton::VXWarningUnhideButton(QWidget *parent)
    : Button(parent), m_backgroundImage(imageOrEmpty(QStringLiteral("WarningUnhideButton")))
{
    setBordered(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void VXWarningUnhideButton::setTitleColor(const QColor &colour)
{
    // The colour has no effect on the size, so a redraw is enough.
    m_titleColor = colour;
    setNeedsDisplay();
}

void VXWarningUnhideButton::setBackgroundImage(const platform::appkit::Image &image)
{
    m_backgroundImage = image;
    updateGeometry();
    setNeedsDisplay();
}

void VXWarningUnhideButton::setTitleInset(const QMarginsF &inset)
{
    // Insets only enlarge the reported size; drawing centres the text without them.
    m_titleInset = inset;
    updateGeometry();
}

StyledText VXWarningUnhideButton::attributedTitle() const
{
    // Passing nullopt to setAttributedTitle() brings back the style built below.
    if (m_attributedTitle)
        return *m_attributedTitle;
    QFont small = font();
    small.setPointSizeF(9);
    small.setWeight(QFont::Light);
    return {title(), small, m_titleColor};
}

void VXWarningUnhideButton::setAttributedTitle(const std::optional<StyledText> &title)
{
    m_attributedTitle = title;
    updateGeometry();
    setNeedsDisplay();
}

void VXWarningUnhideButton::setTitle(const QString &title)
{
    Button::setTitle(title);
    updateGeometry();
}

// Wraps the text at the given width; the flags must match those in drawRect(), or the measured box
// would not fit the drawn text.
QSizeF VXWarningUnhideButton::titleSize(const QSizeF &within) const
{
    const StyledText text = attributedTitle();
    const QFontMetricsF metrics(text.font.value_or(font()));
    return metrics.boundingRect(QRectF(QPointF(), within), Qt::AlignCenter | Qt::TextWordWrap, text.text).size();
}

QSizeF VXWarningUnhideButton::intrinsicContentSize() const
{
    // The plain title decides this even when a styled one is set. An empty title, which the
    // warning list sets when nothing is hidden, makes the button take no room.
    if (title().isEmpty())
        return {0, 0};
    // The huge area keeps lines from wrapping. Text 12 wide with insets of 5 on both sides needs
    // 22 and so outgrows an image 20 wide.
    const QSizeF text = titleSize(QSizeF(1e6, 1e6));
    const QSizeF image = m_backgroundImage.size();
    return {std::max(image.width(), text.width() + m_titleInset.left() + m_titleInset.right()),
            std::max(image.height(), text.height() + m_titleInset.top() + m_titleInset.bottom())};
}

void VXWarningUnhideButton::drawRect(QPainter &painter, const QRectF &)
{
    const QRectF b = bounds();
    draw(painter, m_backgroundImage, b, std::nullopt);
    const StyledText text = attributedTitle();
    const QSizeF size = titleSize(b.size());
    const double x = b.x() + (b.width() - size.width()) / 2;
    // Rounded up to a whole unit: text 11 high in bounds 20 high starts at 5, not 4.5.
    const double y = std::ceil(b.y() + (b.height() - size.height()) / 2);
    painter.save();
    painter.setFont(text.font.value_or(font()));
    painter.setPen(text.foregroundColour.value_or(m_titleColor));
    painter.drawText(QRectF(QPointF(x, y), size), Qt::AlignCenter | Qt::TextWordWrap, text.text);
    painter.restore();
}

}  // namespace Tessarine
