#include "Tessarine/controls/VXColorButton.h"

#include "Tessarine/controls/HoverTrackingArea.h"
#include "Tessarine/foundation/ImageDrawing.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QPainter>

namespace Tessarine {

using platform::appkit::TrackingArea;
using platform::controls::StyledText;

namespace {

const QString hoverArea = QStringLiteral("VXColorButton.hover");

QRectF upsideDown(const QRectF &rect, double height)
{
    return rect.isNull() ? rect : QRectF(rect.x(), height - rect.y() - rect.height(), rect.width(), rect.height());
}

}  // namespace

VXColorButton::VXColorButton(QWidget *parent)
    : VXPaletteControl(parent), m_backgroundImage(imageOrEmpty(QStringLiteral("ColorButtonBackground"))),
      m_normalImage(imageOrEmpty(QStringLiteral("ColorButton"))),
      m_invertedNormalImage(imageOrEmpty(QStringLiteral("ColorButtonInverted"))),
      m_popUpSymbol(imageOrEmpty(QStringLiteral("ColorPopUpButtonSymbol")))
{
    setBezelStyle(BezelStyle::RegularSquare);
    setButtonType(ButtonType::MomentaryPushIn);
    m_frame.drawFocusRingAround([this](QPainter &painter) { drawFocusRingMask(painter); });
}

void VXColorButton::drawFocusRingMask(QPainter &painter) const
{
    drawTemplate(painter, m_backgroundImage, rect(), Qt::black);
}

void VXColorButton::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    setNeedsDisplay();
}

void VXColorButton::setBorderedOnHover(bool bordered)
{
    m_borderedOnHover = bordered;
    updateTrackingAreas();
}

QColor VXColorButton::textColor() const
{
    if (!isEnabled())
        return m_frame.color(QStringLiteral("disabledControlText"));
    if (isEffectivelyInverted() || isHighlighted())
        return m_frame.color(QStringLiteral("controlBackground"));
    return m_frame.color(QStringLiteral("controlText"));
}

StyledText VXColorButton::attributedTitle() const
{
    if (m_attributedTitle)
        return *m_attributedTitle;
    return StyledText{title(), titleFont(), textColor()};
}

std::pair<QImage, bool> VXColorButton::shownImage() const
{
    if (m_actionMenu)
        return {m_popUpSymbol.cgImage(devicePixelRatioF()), true};
    return {image(), imageIsTemplate()};
}

VXColorButtonLayout VXColorButton::layoutModel() const
{
    const StyledText title = attributedTitle();
    VXColorButtonLayout model;
    model.bounds = QSizeF(size());
    model.padding = m_padding;
    model.gutter = m_gutter;
    model.titleSize = title.isEmpty() ? QSizeF() : QFontMetricsF(title.font.value_or(titleFont())).size(Qt::TextSingleLine, title.text);
    const auto [shown, tinted] = shownImage();
    Q_UNUSED(tinted);
    model.imageSize = m_actionMenu ? m_popUpSymbol.size() : shown.deviceIndependentSize();
    model.position = resolvedImagePosition();
    model.scaling = imageScaling();
    model.hugsTitle = imageHugsTitle();
    model.alignment = alignment();
    return model;
}

VXColorButtonLayout::Result VXColorButton::contentLayout() const
{
    VXColorButtonLayout::Result result = layoutModel().layout();
    result.image = upsideDown(result.image, height());
    result.title = upsideDown(result.title, height());
    return result;
}

QSizeF VXColorButton::intrinsicContentSize() const
{
    return layoutModel().intrinsicSize();
}

void VXColorButton::drawRect(QPainter &painter, const QRectF &)
{
    const QRectF bounds = rect();
    const bool inverted = isEffectivelyInverted();
    if (isBordered() || (m_borderedOnHover && m_mouseInside)) {
        if (!(isEnabled() && inverted))
            drawTemplate(painter, m_backgroundImage, bounds, m_frame.color(QStringLiteral("controlBackground")));
        if (isEnabled()) {
            const QColor face = m_frame.color(isHighlighted() ? QStringLiteral("selectedControlActive")
                                                              : QStringLiteral("selectedControl"));
            drawTemplate(painter, isHighlighted() || inverted ? m_invertedNormalImage : m_normalImage, bounds, face);
        } else {
            drawTemplate(painter, m_normalImage, bounds, m_frame.color(QStringLiteral("disabledControlUI")));
        }
    }

    painter.save();
    if (!isEnabled())
        painter.setOpacity(0.4);
    const VXColorButtonLayout::Result places = contentLayout();
    const auto [shown, tinted] = shownImage();
    if (!shown.isNull() && !places.image.isEmpty()) {
        if (tinted)
            Tessarine::draw(painter, platform::appkit::Image::fromBitmap(shown, shown.devicePixelRatio()), places.image, textColor());
        else
            painter.drawImage(places.image, shown);
    }
    const StyledText title = attributedTitle();
    if (!title.isEmpty() && !places.title.isEmpty()) {
        painter.setFont(title.font.value_or(titleFont()));
        painter.setPen(title.foregroundColour.value_or(textColor()));
        const QRectF rect = places.title.adjusted(-0.5, 0, 0.5, 0);
        const QString text = QFontMetricsF(painter.font()).elidedText(title.text, Qt::ElideRight, rect.width());
        painter.drawText(rect, int((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter), text);
    }
    painter.restore();
}

bool VXColorButton::sendAction()
{
    if (m_actionMenu && window()) {
        m_actionMenu->popup(QCursor::pos());
        return true;
    }
    return Button::sendAction();
}

void VXColorButton::awakeFromNib()
{
    Button::awakeFromNib();
    m_frame.observe();
    if (!m_localized) {
        setTitle(VXControlFrame::translated<VXColorButton>(title()));
        if (!toolTip().isEmpty())
            setToolTip(VXControlFrame::translated<VXColorButton>(toolTip()));
    }
}

void VXColorButton::updateTrackingAreas()
{
    Button::updateTrackingAreas();
    removeTrackingArea(hoverArea);
    if (!m_borderedOnHover)
        return;
    m_mouseInside = isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
    setNeedsDisplay();
    addTrackingArea(hoverTrackingArea(QRectF(rect()),
                                      TrackingArea::Options(TrackingArea::MouseEnteredAndExited)
                                          | TrackingArea::ActiveAlways | TrackingArea::InVisibleRect,
                                      hoverArea, m_mouseInside));
}

void VXColorButton::mouseEntered(const platform::appkit::Event &event)
{
    Button::mouseEntered(event);
    m_mouseInside = true;
    setNeedsDisplay();
}

void VXColorButton::mouseExited(const platform::appkit::Event &event)
{
    Button::mouseExited(event);
    m_mouseInside = false;
    setNeedsDisplay();
}

}  // namespace Tessarine
