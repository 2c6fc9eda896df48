#include "platform/controls/ButtonCell.h"

#include "platform/controls/TemplateImage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace platform::controls {

namespace {

using ImagePosition = Button::ImagePosition;

// Margins the bezel of a bordered push button keeps around its content.
constexpr double horizontalMargin = 8;
constexpr double verticalMargin = 3;

QSizeF scaledImageSize(const QSizeF &natural, const QSizeF &available, Button::ImageScaling scaling)
{
    if (natural.isEmpty())
        return {};
    const QSizeF fit = natural.scaled(available.expandedTo(QSizeF(0, 0)), Qt::KeepAspectRatio);
    switch (scaling) {
    case Button::ImageScaling::None: return natural;
    case Button::ImageScaling::AxesIndependently: return available.expandedTo(QSizeF(0, 0));
    case Button::ImageScaling::ProportionallyDown:
        return natural.width() <= available.width() && natural.height() <= available.height() ? natural : fit;
    case Button::ImageScaling::ProportionallyUpOrDown: return fit;
    }
    return fit;
}

}  // namespace

ButtonCell::ButtonCell(QObject *parent)
    : Cell(parent)
{
}

Button *ButtonCell::button() const
{
    return qobject_cast<Button *>(controlView());
}

bool ButtonCell::drawsIndicator() const
{
    const Button *b = button();
    return b && (b->buttonType() == Button::ButtonType::Switch || b->buttonType() == Button::ButtonType::Radio);
}

QSizeF ButtonCell::indicatorSize() const
{
    const Button *b = button();
    QStyle *style = b->style();
    const bool radio = b->buttonType() == Button::ButtonType::Radio;
    return QSizeF(style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, b),
                  style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr, b));
}

void ButtonCell::initStyleOption(QStyleOptionButton &option, const QRectF &frame) const
{
    const Button *b = button();
    option.initFrom(b);
    option.rect = frame.toAlignedRect();
    option.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_Sunken);
    if (b->isHighlighted())
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    switch (b->state()) {
    case Button::State::On: option.state |= QStyle::State_On; break;
    case Button::State::Off: option.state |= QStyle::State_Off; break;
    case Button::State::Mixed: option.state |= QStyle::State_NoChange; break;
    }
    if (b->isDefaultButton())
        option.features |= QStyleOptionButton::DefaultButton;
    if (!b->isBordered())
        option.features |= QStyleOptionButton::Flat;
}

QColor ButtonCell::textColour() const
{
    const Button *b = button();
    if (!b)
        return Qt::black;
    if (b->styledTitle().foregroundColour && b->isEnabled())
        return *b->styledTitle().foregroundColour;
    const bool onBezel = b->isBordered() && !drawsIndicator();
    const QPalette::ColorGroup group = b->isEnabled() ? QPalette::Active : QPalette::Disabled;
    return b->palette().color(group, onBezel ? QPalette::ButtonText : QPalette::WindowText);
}

void ButtonCell::drawBezelWithFrame(QPainter &painter, const QRectF &frame)
{
    Button *b = button();
    if (!b || drawsIndicator())
        return;
    // Push buttons that stay in may show their "on" state as pressed.
    const bool showsOn = b->state() == Button::State::On
        && (b->buttonType() == Button::ButtonType::PushOnPushOff || b->buttonType() == Button::ButtonType::Toggle);
    const bool highlightOnly = !b->isBordered();
    if (highlightOnly && !b->isHighlighted())
        return;
    QStyleOptionButton option;
    initStyleOption(option, frame);
    if (showsOn)
        option.state |= QStyle::State_Sunken;
    if (b->bezelStyle() == Button::BezelStyle::Help) {
        // A round button with a question mark.
        const double side = std::min(frame.width(), frame.height()) - 1;
        const QRectF circle(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(b->palette().color(QPalette::Mid));
        painter.setBrush(b->palette().color(b->isHighlighted() ? QPalette::Mid : QPalette::Button));
        painter.drawEllipse(circle);
        painter.restore();
        return;
    }
    if (highlightOnly) {
        painter.fillRect(frame, b->palette().color(QPalette::Midlight));
        return;
    }
    b->style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, b);
}

QRectF ButtonCell::contentRectForBounds(const QRectF &frame) const
{
    const Button *b = button();
    if (!b || !b->isBordered() || drawsIndicator() || b->bezelStyle() == Button::BezelStyle::Help)
        return frame;
    return frame.adjusted(horizontalMargin, verticalMargin, -horizontalMargin, -verticalMargin);
}

QFont ButtonCell::titleFont(const StyledText &title) const
{
    return title.font ? *title.font : button()->controlFont();
}

QSizeF ButtonCell::titleSize() const
{
    const Button *b = button();
    const StyledText title = b->displayedTitle();
    if (b->bezelStyle() == Button::BezelStyle::Help && title.isEmpty())
        return QFontMetricsF(titleFont(title)).size(0, QStringLiteral("?"));
    if (title.isEmpty())
        return {};
    return QFontMetricsF(titleFont(title)).size(Qt::TextSingleLine, title.text);
}

ButtonCell::ContentLayout ButtonCell::layoutContent(const QRectF &content) const
{
    const Button *b = button();
    ContentLayout layout;
    const QSizeF titleExtent = titleSize();
    const double tw = titleExtent.width(), th = titleExtent.height();
    const double cx = content.x(), cy = content.y(), cw = content.width(), ch = content.height();
    ImagePosition position = b->resolvedImagePosition();
    if (b->image().isNull())
        position = ImagePosition::NoImage;
    layout.title = content;
    if (position == ImagePosition::NoImage)
        return layout;
    QSizeF available(cw, ch);
    if (position == ImagePosition::Left || position == ImagePosition::Right)
        available.setWidth(cw - tw - gutter);
    else if (position == ImagePosition::Below || position == ImagePosition::Above)
        available.setHeight(ch - th - gutter);
    const QSizeF image = scaledImageSize(QSizeF(b->image().size()) / b->image().devicePixelRatio(), available, b->imageScaling());
    const double iw = image.width(), ih = image.height();
    const auto centredImage = [&] { return QRectF(cx + (cw - iw) / 2, cy + (ch - ih) / 2, iw, ih); };
    const Qt::Alignment horizontal = b->alignment() & Qt::AlignHorizontal_Mask;
    switch (position) {
    case ImagePosition::ImageOnly:
        layout.image = centredImage();
        layout.title = {};
        break;
    case ImagePosition::Left: {
        const double groupWidth = std::min(tw + iw + gutter, cw);
        double x0 = cx;
        if (b->imageHugsTitle()) {
            if (horizontal & Qt::AlignHCenter)
                x0 = cx + (cw - groupWidth) / 2;
            else if (horizontal & Qt::AlignRight)
                x0 = cx + cw - groupWidth;
            layout.title = QRectF(x0 + iw + gutter, cy, tw, ch);
        } else {
            layout.title = QRectF(cx + iw + gutter, cy, cw - iw - gutter, ch);
        }
        layout.image = QRectF(x0, cy + (ch - ih) / 2, iw, ih);
        break;
    }
    case ImagePosition::Right: {
        if (b->imageHugsTitle()) {
            const double groupWidth = std::min(tw + iw + gutter, cw);
            const double centredTitle = cx + (cw - tw) / 2;
            double x0 = centredTitle;
            if (horizontal & Qt::AlignHCenter)
                x0 = cx + (cw - groupWidth) / 2;
            else if (horizontal & Qt::AlignRight)
                x0 = centredTitle + tw - groupWidth;
            layout.title = QRectF(x0, cy, tw, ch);
            layout.image = QRectF(x0 + tw + gutter, cy + (ch - ih) / 2, iw, ih);
        } else {
            layout.title = QRectF(cx, cy, cw - iw - gutter, ch);
            layout.image = QRectF(cx + cw - iw, cy + (ch - ih) / 2, iw, ih);
        }
        break;
    }
    case ImagePosition::Below:
    case ImagePosition::Above: {
        const double groupHeight = th + ih + gutter;
        const double top = b->imageHugsTitle() ? cy + (ch - groupHeight) / 2 : cy;
        const bool imageFirst = position == ImagePosition::Above;
        const double imageTop = imageFirst ? top : (b->imageHugsTitle() ? top + th + gutter : cy + ch - ih);
        const double titleTop = imageFirst ? (b->imageHugsTitle() ? top + ih + gutter : cy + ch - th) : top;
        layout.image = QRectF(cx + (cw - iw) / 2, imageTop, iw, ih);
        layout.title = QRectF(cx, titleTop, cw, th);
        break;
    }
    default:
        layout.image = centredImage();
        break;
    }
    return layout;
}

void ButtonCell::drawInteriorWithFrame(QPainter &painter, const QRectF &frame)
{
    Button *b = button();
    if (!b)
        return;
    painter.save();
    QRectF content = contentRectForBounds(frame);
    if (drawsIndicator()) {
        QStyleOptionButton option;
        const QSizeF indicator = indicatorSize();
        const QRectF indicatorRect(content.x(), content.center().y() - indicator.height() / 2, indicator.width(), indicator.height());
        initStyleOption(option, indicatorRect);
        const bool radio = b->buttonType() == Button::ButtonType::Radio;
        b->style()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &option, &painter, b);
        const double spacing = b->style()->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        content.setLeft(indicatorRect.right() + spacing);
    }
    const ContentLayout layout = layoutContent(content);
    // The title and template images take the palette's disabled colour; other images are dimmed.
    const double opacity = painter.opacity();
    if (!b->isEnabled() && !b->imageIsTemplate())
        painter.setOpacity(opacity * 0.4);
    TemplateImage::draw(painter, b->image(), layout.image, b->imageIsTemplate(), textColour());
    painter.setOpacity(opacity);
    StyledText title = b->displayedTitle();
    if (title.isEmpty() && b->bezelStyle() == Button::BezelStyle::Help)
        title.text = QStringLiteral("?");
    if (!layout.title.isEmpty())
        drawTitle(painter, title, layout.title);
    painter.restore();
}

void ButtonCell::drawTitle(QPainter &painter, const StyledText &title, const QRectF &rect) const
{
    const Button *b = button();
    if (title.isEmpty())
        return;
    const QFont font = titleFont(title);
    const QFontMetricsF metrics(font);
    Qt::Alignment alignment = (b->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    if (drawsIndicator() || (!b->image().isNull() && b->resolvedImagePosition() != ImagePosition::NoImage
                             && (b->resolvedImagePosition() == ImagePosition::Left || b->resolvedImagePosition() == ImagePosition::Right)
                             && b->imageHugsTitle()))
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (b->bezelStyle() == Button::BezelStyle::Help)
        alignment = Qt::AlignCenter;
    int flags = int(alignment);
    QString text = title.text;
    switch (b->lineBreakMode()) {
    case Button::LineBreakMode::WordWrapping: flags |= Qt::TextWordWrap; break;
    case Button::LineBreakMode::CharWrapping: flags |= Qt::TextWrapAnywhere; break;
    case Button::LineBreakMode::Clipping: break;
    case Button::LineBreakMode::TruncatingHead: text = metrics.elidedText(text, Qt::ElideLeft, rect.width() + 1); break;
    case Button::LineBreakMode::TruncatingTail: text = metrics.elidedText(text, Qt::ElideRight, rect.width() + 1); break;
    case Button::LineBreakMode::TruncatingMiddle: text = metrics.elidedText(text, Qt::ElideMiddle, rect.width() + 1); break;
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(textColour());
    painter.drawText(rect.adjusted(-0.5, 0, 0.5, 0), flags, text);
    painter.restore();
}

QSizeF ButtonCell::cellSizeForBounds(const QRectF &) const
{
    const Button *b = button();
    if (!b)
        return {};
    const QSizeF title = titleSize();
    if (b->bezelStyle() == Button::BezelStyle::Help) {
        const double side = std::max(title.height() + 6, 20.0);
        return {side, side};
    }
    QSizeF image = QSizeF(b->image().size()) / std::max(1.0, b->image().devicePixelRatio());
    ImagePosition position = b->resolvedImagePosition();
    if (b->image().isNull())
        position = ImagePosition::NoImage;
    QSizeF content = title;
    switch (position) {
    case ImagePosition::NoImage: break;
    case ImagePosition::ImageOnly: content = image; break;
    case ImagePosition::Left:
    case ImagePosition::Right:
        content = QSizeF(image.width() + gutter + title.width(), std::max(image.height(), title.height()));
        break;
    case ImagePosition::Below:
    case ImagePosition::Above:
        content = QSizeF(std::max(title.width(), image.width()), image.height() + gutter + title.height());
        break;
    default: content = title.expandedTo(image); break;
    }
    if (drawsIndicator()) {
        const QSizeF indicator = indicatorSize();
        const bool radio = b->buttonType() == Button::ButtonType::Radio;
        const double spacing = b->style()->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, b);
        return {indicator.width() + spacing + content.width() + 1, std::max(indicator.height(), content.height())};
    }
    if (!b->isBordered())
        return content;
    return QSizeF(content.width() + 2 * horizontalMargin, content.height() + 2 * verticalMargin + 2 * 2);
}

}  // namespace platform::controls
