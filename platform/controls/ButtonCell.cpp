#include "platform/controls/ButtonCell.h"

#include "platform/controls/TemplateImage.h"
#include "platform/controls/TitleFitting.h"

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
// The disclosure triangle's square and the gap between it and the title.
constexpr double disclosureSide = 13;
constexpr double disclosureGap = 4;

bool isDisclosure(const Button *control)
{
    return control && control->bezelStyle() == Button::BezelStyle::Disclosure;
}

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
    const Button *control = button();
    return control && (control->buttonType() == Button::ButtonType::Switch || control->buttonType() == Button::ButtonType::Radio);
}

QSizeF ButtonCell::indicatorSize() const
{
    const Button *control = button();
    QStyle *style = control->style();
    const bool radio = control->buttonType() == Button::ButtonType::Radio;
    return QSizeF(style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, control),
                  style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr, control));
}

void ButtonCell::initStyleOption(QStyleOptionButton &option, const QRectF &frame) const
{
    const Button *control = button();
    option.initFrom(control);
    option.rect = frame.toAlignedRect();
    option.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_Sunken);
    if (control->isHighlighted())
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    switch (control->state()) {
    case Button::State::On: option.state |= QStyle::State_On; break;
    case Button::State::Off: option.state |= QStyle::State_Off; break;
    case Button::State::Mixed: option.state |= QStyle::State_NoChange; break;
    }
    if (control->isDefaultButton())
        option.features |= QStyleOptionButton::DefaultButton;
    if (!control->isBordered())
        option.features |= QStyleOptionButton::Flat;
}

QColor ButtonCell::textColour() const
{
    const Button *control = button();
    if (!control)
        return Qt::black;
    if (control->styledTitle().foregroundColour && control->isEnabled())
        return *control->styledTitle().foregroundColour;
    const bool onBezel = control->isBordered() && !drawsIndicator() && !isDisclosure(control);
    const QPalette::ColorGroup group = control->isEnabled() ? QPalette::Active : QPalette::Disabled;
    return control->palette().color(group, onBezel ? QPalette::ButtonText : QPalette::WindowText);
}

void ButtonCell::drawBezelWithFrame(QPainter &painter, const QRectF &frame)
{
    Button *control = button();
    if (!control || drawsIndicator())
        return;
    if (isDisclosure(control)) {
        drawDisclosureTriangle(painter, frame);
        return;
    }
    // Push buttons that stay in may show their "on" state as pressed.
    const bool showsOn = control->state() == Button::State::On
        && (control->buttonType() == Button::ButtonType::PushOnPushOff || control->buttonType() == Button::ButtonType::Toggle);
    const bool highlightOnly = !control->isBordered();
    if (highlightOnly && !control->isHighlighted())
        return;
    QStyleOptionButton option;
    initStyleOption(option, frame);
    if (showsOn)
        option.state |= QStyle::State_Sunken;
    if (control->bezelStyle() == Button::BezelStyle::Help) {
        // A round button with a question mark.
        const double side = std::min(frame.width(), frame.height()) - 1;
        const QRectF circle(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(control->palette().color(QPalette::Mid));
        painter.setBrush(control->palette().color(control->isHighlighted() ? QPalette::Mid : QPalette::Button));
        painter.drawEllipse(circle);
        painter.restore();
        return;
    }
    if (highlightOnly) {
        painter.fillRect(frame, control->palette().color(QPalette::Midlight));
        return;
    }
    control->style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, control);
}

void ButtonCell::drawDisclosureTriangle(QPainter &painter, const QRectF &frame) const
{
    const Button *control = button();
    const QRectF square(frame.left(), frame.center().y() - disclosureSide / 2, disclosureSide, disclosureSide);
    const QPointF c = square.center();
    const double r = disclosureSide * 0.3;
    const QPolygonF triangle = control->state() == Button::State::On
        ? QPolygonF({c + QPointF(-r, -r * 0.6), c + QPointF(r, -r * 0.6), c + QPointF(0, r * 0.8)})
        : QPolygonF({c + QPointF(-r * 0.6, -r), c + QPointF(r * 0.8, 0), c + QPointF(-r * 0.6, r)});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor colour = textColour();
    if (control->isHighlighted())
        colour = colour.lightness() > 128 ? colour.darker(140) : colour.lighter(160);
    painter.setBrush(colour);
    painter.drawPolygon(triangle);
    painter.restore();
}

QRectF ButtonCell::contentRectForBounds(const QRectF &frame) const
{
    const Button *control = button();
    if (isDisclosure(control))
        return frame.adjusted(disclosureSide + disclosureGap, 0, 0, 0);
    if (!control || !control->isBordered() || drawsIndicator() || control->bezelStyle() == Button::BezelStyle::Help)
        return frame;
    return frame.adjusted(horizontalMargin, verticalMargin, -horizontalMargin, -verticalMargin);
}

QFont ButtonCell::titleFont(const StyledText &title) const
{
    return title.font ? *title.font : button()->controlFont();
}

QSizeF ButtonCell::titleSize() const
{
    const Button *control = button();
    const StyledText title = control->displayedTitle();
    if (control->bezelStyle() == Button::BezelStyle::Help && title.isEmpty())
        return QFontMetricsF(titleFont(title)).size(0, QStringLiteral("?"));
    if (title.isEmpty())
        return {};
    return QFontMetricsF(titleFont(title)).size(Qt::TextSingleLine, title.text);
}

ButtonCell::ContentLayout ButtonCell::layoutContent(const QRectF &content) const
{
    const Button *control = button();
    ContentLayout layout;
    const QSizeF titleExtent = titleSize();
    const double tw = titleExtent.width(), th = titleExtent.height();
    const double cx = content.x(), cy = content.y(), cw = content.width(), ch = content.height();
    ImagePosition position = control->resolvedImagePosition();
    if (control->image().isNull())
        position = ImagePosition::NoImage;
    layout.title = content;
    if (position == ImagePosition::NoImage)
        return layout;
    QSizeF available(cw, ch);
    if (position == ImagePosition::Left || position == ImagePosition::Right)
        available.setWidth(cw - tw - gutter);
    else if (position == ImagePosition::Below || position == ImagePosition::Above)
        available.setHeight(ch - th - gutter);
    const QSizeF image = scaledImageSize(QSizeF(control->image().size()) / control->image().devicePixelRatio(), available, control->imageScaling());
    const double iw = image.width(), ih = image.height();
    const auto centredImage = [&] { return QRectF(cx + (cw - iw) / 2, cy + (ch - ih) / 2, iw, ih); };
    const Qt::Alignment horizontal = control->alignment() & Qt::AlignHorizontal_Mask;
    switch (position) {
    case ImagePosition::ImageOnly:
        layout.image = centredImage();
        layout.title = {};
        break;
    case ImagePosition::Left: {
        const double groupWidth = std::min(tw + iw + gutter, cw);
        double x0 = cx;
        if (control->imageHugsTitle()) {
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
        if (control->imageHugsTitle()) {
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
        const double top = control->imageHugsTitle() ? cy + (ch - groupHeight) / 2 : cy;
        const bool imageFirst = position == ImagePosition::Above;
        const double imageTop = imageFirst ? top : (control->imageHugsTitle() ? top + th + gutter : cy + ch - ih);
        const double titleTop = imageFirst ? (control->imageHugsTitle() ? top + ih + gutter : cy + ch - th) : top;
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
    Button *control = button();
    if (!control)
        return;
    painter.save();
    QRectF content = contentRectForBounds(frame);
    if (drawsIndicator()) {
        QStyleOptionButton option;
        const QSizeF indicator = indicatorSize();
        const QRectF indicatorRect(content.x(), content.center().y() - indicator.height() / 2, indicator.width(), indicator.height());
        initStyleOption(option, indicatorRect);
        const bool radio = control->buttonType() == Button::ButtonType::Radio;
        control->style()->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &option, &painter, control);
        const double spacing = control->style()->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, control);
        content.setLeft(indicatorRect.right() + spacing);
    }
    const ContentLayout layout = layoutContent(content);
    // The title and template images take the palette's disabled colour; other images are dimmed.
    const double opacity = painter.opacity();
    if (!control->isEnabled() && !control->imageIsTemplate())
        painter.setOpacity(opacity * 0.4);
    TemplateImage::draw(painter, control->image(), layout.image, control->imageIsTemplate(), textColour());
    painter.setOpacity(opacity);
    StyledText title = control->displayedTitle();
    if (title.isEmpty() && control->bezelStyle() == Button::BezelStyle::Help)
        title.text = QStringLiteral("?");
    if (!layout.title.isEmpty())
        drawTitle(painter, title, layout.title);
    painter.restore();
}

void ButtonCell::drawTitle(QPainter &painter, const StyledText &title, const QRectF &rect) const
{
    const Button *control = button();
    if (title.isEmpty())
        return;
    const QFont font = titleFont(title);
    const QFontMetricsF metrics(font);
    Qt::Alignment alignment = (control->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    if (drawsIndicator() || (!control->image().isNull() && control->resolvedImagePosition() != ImagePosition::NoImage
                             && (control->resolvedImagePosition() == ImagePosition::Left || control->resolvedImagePosition() == ImagePosition::Right)
                             && control->imageHugsTitle()))
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (control->bezelStyle() == Button::BezelStyle::Help)
        alignment = Qt::AlignCenter;
    QString text = title.text;
    const int flags = int(alignment) | fitTitle(control->lineBreakMode(), metrics, text, rect.width() + 1);
    painter.save();
    painter.setFont(font);
    painter.setPen(textColour());
    painter.drawText(rect.adjusted(-0.5, 0, 0.5, 0), flags, text);
    painter.restore();
}

QSizeF ButtonCell::cellSizeForBounds(const QRectF &) const
{
    const Button *control = button();
    if (!control)
        return {};
    const QSizeF title = titleSize();
    if (control->bezelStyle() == Button::BezelStyle::Help) {
        const double side = std::max(title.height() + 6, 20.0);
        return {side, side};
    }
    if (isDisclosure(control))
        return {disclosureSide + (title.isEmpty() ? 0 : disclosureGap + title.width()), std::max(disclosureSide, title.height())};
    QSizeF image = QSizeF(control->image().size()) / std::max(1.0, control->image().devicePixelRatio());
    ImagePosition position = control->resolvedImagePosition();
    if (control->image().isNull())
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
        const bool radio = control->buttonType() == Button::ButtonType::Radio;
        const double spacing = control->style()->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, control);
        return {indicator.width() + spacing + content.width() + 1, std::max(indicator.height(), content.height())};
    }
    if (!control->isBordered())
        return content;
    return QSizeF(content.width() + 2 * horizontalMargin, content.height() + 2 * verticalMargin + 2 * 2);
}

}  // namespace platform::controls
