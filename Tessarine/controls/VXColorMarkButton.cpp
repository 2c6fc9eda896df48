#include "Tessarine/controls/VXColorMarkButton.h"

#include "Tessarine/foundation/ImageDrawing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace Tessarine {

using platform::controls::StyledText;

namespace {

double widthReduction(platform::appkit::Control::ControlSize size)
{
    switch (size) {
    case platform::appkit::Control::ControlSize::Small: return 2;
    case platform::appkit::Control::ControlSize::Mini: return 4;
    default: return 0;
    }
}

}  // namespace

VXColorMarkButton::VXColorMarkButton(QWidget *parent) : VXPaletteControl(parent)
{
    setButtonType(ButtonType::Switch);
    setAlignment(Qt::AlignLeft);
    m_frame.drawFocusRingAround([this](QPainter &painter) { drawFocusRingMask(painter); });
}

void VXColorMarkButton::drawFocusRingMask(QPainter &painter) const
{
    drawTemplate(painter, images().background, boxRect(), Qt::black);
}

void VXColorMarkButton::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    setNeedsDisplay();
}

StyledText VXColorMarkButton::attributedTitle() const
{
    if (m_attributedTitle)
        return *m_attributedTitle;
    return StyledText{title(), titleFont(),
                      m_frame.color(isEnabled() ? QStringLiteral("controlText") : QStringLiteral("disabledControlUI"))};
}

const platform::appkit::Image &VXColorMarkButton::markImage() const
{
    switch (state()) {
    case State::Off: return images().off;
    case State::On: return images().on;
    default: return images().mixed;
    }
}

QRectF VXColorMarkButton::boxRect() const
{
    const QSizeF background = images().background.size();
    if (background.isEmpty())
        return {};
    const double width = background.width() - widthReduction(controlSize());
    const double height = std::round(background.height() / background.width() * width);
    return QRectF(0, (this->height() - height) * 0.5, width, height);
}

QSizeF VXColorMarkButton::titleSize(const StyledText &title) const
{
    if (title.isEmpty())
        return {};
    return QFontMetricsF(title.font.value_or(titleFont())).size(Qt::TextSingleLine, title.text);
}

QSizeF VXColorMarkButton::intrinsicContentSize() const
{
    const QSizeF box = boxRect().size();
    const QSizeF title = titleSize(attributedTitle());
    return QSizeF(box.width() + m_gutter + title.width(), std::max(box.height(), title.height()));
}

void VXColorMarkButton::awakeFromNib()
{
    Button::awakeFromNib();
    m_frame.observe();
    if (m_localized)
        return;
    setTitle(translated(title()));
    if (!toolTip().isEmpty())
        setToolTip(translated(toolTip()));
}

void VXColorMarkButton::drawRect(QPainter &painter, const QRectF &)
{
    const QRectF box = boxRect();
    drawTemplate(painter, images().background, box, m_frame.color(QStringLiteral("controlBackground")));
    const QColor accent = m_frame.color(isEnabled() ? QStringLiteral("controlAccent") : QStringLiteral("disabledControlUI"));
    drawTemplate(painter, markImage(), box, accent);

    StyledText title = attributedTitle();
    if (title.isEmpty())
        return;
    // Off, an enabled control keeps the title's own colours.
    if (!isEnabled())
        title.foregroundColour = m_frame.color(QStringLiteral("disabledControlUI"));
    else if (state() != State::Off)
        title.foregroundColour = m_frame.color(QStringLiteral("controlText"));
    const QSizeF size = titleSize(title);
    const QRectF place(box.width() + m_gutter, (height() - size.height()) * 0.5, size.width(), size.height());
    painter.save();
    painter.setFont(title.font.value_or(titleFont()));
    painter.setPen(title.foregroundColour.value_or(m_frame.color(QStringLiteral("controlText"))));
    painter.drawText(place, int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextDontClip, title.text);
    painter.restore();
}

void VXColorMarkButton::mouseUp(const platform::appkit::Event &)
{
    setHighlighted(false);
    performClick();
}

}  // namespace Tessarine
