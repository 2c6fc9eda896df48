/*
 * Builds a button's look from layers: a container holding an image layer and a text layer, set
 * side by side around its centre. Setters store their value and then refresh what depends on it:
 * updateBackgroundColor for colours, updateText for the title, updateContainerGeometry and
 * layoutContent for places. layoutContent reads the container's bounds, so it has to run after
 * they change. Colours and geometry change inside withoutActions, while updateTransform leaves the
 * scale to the implicit animation. Colours and scale come from pure virtual functions, which the
 * constructor therefore never reaches.
 */
#include "Tessarine/controls/VXLayerButton.h"

#include "Tessarine/controls/HoverTrackingArea.h"
#include "Tessarine/foundation/ImageDrawing.h"

#include "platform/appkit/Image.h"
#include "platform/animation/Layer.h"
#include "platform/animation/TextLayer.h"
#include "platform/animation/Transaction.h"
#include "platform/appkit/TrackingArea.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace Tessarine {

using platform::animation::Transaction;
using platform::animation::Transform3D;
using platform::appkit::TrackingArea;

namespace {

// The name by which updateTrackingAreas finds its earlier area again.
const QString hoverAreaName = QStringLiteral("VXLayerButton.hover");
constexpr double contentsScale = 2;

// Runs the changes at once, without implicit animations.
template <typename Changes> void withoutActions(Changes changes)
{
    // Transactions nest, so actions are disabled for these changes only and an outer transaction
    // keeps its own setting.
    Transaction::begin();
    Transaction::setDisableActions(true);
    changes();
    Transaction::commit();
}

}  // namespace

VXLayerButton::VXLayerButton(QWidget *parent)
    : Button(parent),
      m_containerLayer(std::make_shared<platform::animation::Layer>()),
      m_imageLayer(std::make_shared<platform::animation::Layer>()),
      m_textLayer(std::make_shared<platform::animation::TextLayer>())
{
    setupLayers();
}

VXLayerButton::~VXLayerButton()
{
    // The pointer is null if the overflow has already gone, and the delete then does nothing.
    delete m_overflow;
}

void VXLayerButton::setupLayers()
{
    m_textLayer->setMasksToBounds(true);
    updateText();
    // The button's own layer must not clip, or the enlarged container would be cut at the edge;
    // the container clips its content to its rounded corners instead.
    layer().setMasksToBounds(false);
    layer().addSublayer(m_containerLayer);
    m_containerLayer->setMasksToBounds(true);
    for (const auto &content : {m_imageLayer, std::static_pointer_cast<platform::animation::Layer>(m_textLayer)}) {
        content->setContentsScale(contentsScale);
        m_containerLayer->addSublayer(content);
    }
    withoutActions([this] {
        m_containerLayer->setAnchorPoint(m_transformCenter);
        updateContainerGeometry();
    });
    // updateText above already laid the content out, but before the container had its bounds, so
    // it is done again.
    layoutContent();
}

void VXLayerButton::setBackgroundColor(const QColor &colour)
{
    m_backgroundColor = colour;
    updateBackgroundColor();
}

void VXLayerButton::setColor(const QColor &colour)
{
    m_color = colour;
    // The same refresh serves both colours, as it also recolours the text and tints the image
    // anew.
    updateBackgroundColor();
}

void VXLayerButton::setBordered(bool bordered)
{
    Button::setBordered(bordered);
    // Fill, corner radius and inset all depend on the border, so all three are brought up to date.
    updateBackgroundColor();
    withoutActions([this] { updateContainerGeometry(); });
    updateGeometry();
}

void VXLayerButton::setTransformCenter(const QPointF &center)
{
    m_transformCenter = center;
    withoutActions([this] {
        // A layer's position is where its anchor point lies, so moving the anchor without the
        // position would shift the container.
        m_containerLayer->setAnchorPoint(m_transformCenter);
        updateContainerGeometry();
    });
    layoutContent();
}

QMarginsF VXLayerButton::inset() const
{
    return isBordered() ? m_inset : QMarginsF();
}

void VXLayerButton::setInset(const QMarginsF &inset)
{
    // The inset counts only in the intrinsic size. layoutContent centres the content regardless of
    // it, so no layer needs a change.
    m_inset = inset;
    updateGeometry();
}

void VXLayerButton::setColorComposition(std::optional<CompositingOperation> operation)
{
    m_composition = operation;
    withoutActions([this] { updateImage(); });
}

void VXLayerButton::setTitle(const QString &title)
{
    Button::setTitle(title);
    updateText();
    updateGeometry();
}

void VXLayerButton::setAttributedTitle(const platform::controls::StyledText &title)
{
    setStyledTitle(title);
    updateText();
    updateGeometry();
}

void VXLayerButton::setImage(const QImage &image)
{
    Button::setImage(image);
    updateImage();
    layoutContent();
    updateGeometry();
}

void VXLayerButton::setSimulateHovered(bool simulate)
{
    m_simulateHovered = simulate;
    updateTransform();
}

void VXLayerButton::updateBackgroundColor()
{
    withoutActions([this] {
        m_containerLayer->setBackgroundColor(fillColor());
        m_textLayer->setForegroundColor(contentColor());
        updateImage();
    });
}

void VXLayerButton::updateTransform()
{
    // Outside a transaction of our own, so that the implicit animation (0.25 s) shows the change.
    const double factor = scaleFactor();
    m_containerLayer->setTransform(factor == normalScale ? Transform3D::identity() : Transform3D::scale(factor, factor, 1));
    // The state that changes the scale may change the colours too; these switch at once while the
    // scale animates.
    updateBackgroundColor();
}

void VXLayerButton::updateImage()
{
    const QImage source = image();
    if (source.isNull()) {
        m_imageLayer->setContents({});
        return;
    }
    // The image is a template: its shape filled with the content colour, or that colour laid
    // over it by the composition.
    const QSizeF size = source.deviceIndependentSize();
    // Made in device pixels and given the same ratio, so that painting is in points: a 32 by 32
    // pixel image at ratio 2 is painted as 16 by 16.
    QImage tinted(source.size(), QImage::Format_ARGB32_Premultiplied);
    tinted.setDevicePixelRatio(source.devicePixelRatio());
    tinted.fill(Qt::transparent);
    QPainter painter(&tinted);
    drawTemplate(painter, platform::appkit::Image::fromBitmap(source, source.devicePixelRatio()), QRectF(QPointF(), size),
                 contentColor(), m_composition);
    // Painting has to be finished before the image is handed to the layer.
    painter.end();
    m_imageLayer->setContents(tinted);
}

void VXLayerButton::updateText()
{
    withoutActions([this] {
        m_textLayer->setString(title());
        m_textLayer->setFont(font());
        m_textLayer->setFontSize(font().pointSizeF());
    });
    layoutContent();
}

void VXLayerButton::updateContainerGeometry()
{
    layer().setMasksToBounds(false);
    const QRectF area = bounds();
    m_containerLayer->setBounds(area);
    // The position follows the anchor: in a 100 by 20 button the centre (0.5, 0.5) gives (50, 10),
    // while (0, 0.5) gives (0, 10) and lets the button grow to the right only. Half the shorter
    // side as corner radius, here 10, makes the ends round.
    m_containerLayer->setPosition({area.width() * m_transformCenter.x(), area.height() * m_transformCenter.y()});
    m_containerLayer->setCornerRadius(isBordered() ? std::min(area.width(), area.height()) * 0.5 : 0);
    m_containerLayer->setOpacity(0.99);
}

QSizeF VXLayerButton::titleSize() const
{
    const platform::controls::StyledText text = attributedTitle();
    if (text.isEmpty())
        return {};
    // The title's own font is measured if it has one, else the button's.
    return QFontMetricsF(text.font.value_or(font())).size(Qt::TextSingleLine, text.text);
}

void VXLayerButton::layoutContent()
{
    const QSizeF imageSize = image().isNull() ? QSizeF() : image().deviceIndependentSize();
    const QSizeF text = titleSize();
    // Rounded up so that the text layer, which clips, does not cut off the last fraction of a
    // point.
    const double tw = std::ceil(text.width());
    const double th = std::ceil(text.height());
    const double iw = imageSize.width();
    const double gap = tw > 0 && iw > 0 ? m_gutter : 0;
    // Offsets run from the container's centre. With an image 16 wide, text 40 wide and a gutter of
    // 6, the row starts at -31, which puts the image's centre at -23 and the text's at 11. The
    // gutter counts only when both are there.
    const double start = -(iw + tw + gap) * 0.5;
    const QRectF area = m_containerLayer->bounds();
    withoutActions([&] {
        m_imageLayer->setBounds(QRectF(m_imageLayer->bounds().topLeft(), imageSize));
        m_textLayer->setBounds(QRectF(m_textLayer->bounds().topLeft(), QSizeF(tw, th)));
        m_imageLayer->setPosition({start + iw * 0.5 + area.width() * 0.5, area.height() * 0.5});
        m_textLayer->setPosition({start + iw + gap + tw * 0.5 + area.width() * 0.5, area.height() * 0.5});
    });
}

QSizeF VXLayerButton::intrinsicContentSize() const
{
    // An image of 16 by 16 beside a title of 40 by 14, with insets and gutter of 6, gives 12 + 16
    // + 40 + 6 = 74 by 12 + 16 = 28. If either part is missing, the gutter drops out.
    const QMarginsF margins = inset();
    double width = margins.left() + margins.right();
    double height = 0;
    double gap = m_gutter;
    if (!image().isNull()) {
        width += image().deviceIndependentSize().width();
        height = image().deviceIndependentSize().height();
    } else {
        gap = 0;
    }
    const QSizeF text = titleSize();
    if (!title().isEmpty()) {
        height = std::max(height, text.height());
        width += text.width();
    } else {
        gap = 0;
    }
    return {width + gap, margins.top() + margins.bottom() + height};
}

void VXLayerButton::updateTrackingAreas()
{
    // Removing the old area first leaves just one, with the present bounds, however often this
    // runs.
    removeTrackingArea(hoverAreaName);
    const bool inside = pointerInside();
    addTrackingArea(hoverTrackingArea(
        bounds(), TrackingArea::Options(TrackingArea::MouseEnteredAndExited) | TrackingArea::ActiveInKeyWindow,
        hoverAreaName, inside));
}

bool VXLayerButton::pointerInside() const
{
    return window() && isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
}

void VXLayerButton::drawRect(QPainter &, const QRectF &)
{
    // All of the look is in the layers.
    layer().setMasksToBounds(false);
}

void VXLayerButton::mouseDragged(const platform::appkit::Event &)
{
    // The press stays a press wherever the pointer goes; the release decides.
}

void VXLayerButton::resizeEvent(QResizeEvent *event)
{
    Button::resizeEvent(event);
    // Room for the hovered container, which grows past the bounds around any centre.
    const int room = int(std::ceil(std::max(width(), height()) * (hoveredScale - normalScale)));
    const QMargins margins(room, room, room, room);
    if (m_overflow)
        m_overflow->setMargins(margins);
    else
        m_overflow = new platform::appkit::ViewOverflow(*this, margins);
    withoutActions([this] { updateContainerGeometry(); });
    layoutContent();
}

void VXLayerButton::changeEvent(QEvent *event)
{
    Button::changeEvent(event);
    // Subclasses may give a disabled button another scale and other colours; updateTransform
    // refreshes both.
    if (event->type() == QEvent::EnabledChange)
        updateTransform();
    else if (event->type() == QEvent::FontChange)
        updateText();
}

}  // namespace Tessarine
