/*
 * Looks up a style kit's drawings and shadows ahead of time and paints the button from the
 * results. Changing the kit, the symbol or the sizing mode runs updateInvocationType, which
 * rebuilds everything; changes of hover, press, state or enabling only pick another shadow through
 * updateShadow. Tables and painting share one index, slot(), which is twice buttonState() plus one
 * when on, so the order in which the tables are filled must match it. The mouse handlers feed the
 * hover and press flags, and a release while hovered sends the action.
 */
#include "library/controls/VXSymbolButton.h"

#include "platform/appkit/InterfaceLoader.h"

#include <QEvent>
#include <QPainter>

using platform::appkit::TextShadow;

namespace {

// Per visual state: disabled, normal, hover, down.
const std::array<QString, 4> offWords = {QStringLiteral("OffDisabled"), QStringLiteral("Off"),
                                         QStringLiteral("OffHover"), QStringLiteral("OffDown")};
// Tried after the off words. The empty word stands for the bare name: for the symbol "Close", off
// at rest looks for "drawCloseOff" and then for "drawClose".
const std::array<QString, 4> plainWords = {QStringLiteral("Disabled"), QString(), QStringLiteral("Hover"),
                                           QStringLiteral("Down")};
const std::array<QString, 4> onWords = {QStringLiteral("OnDisabled"), QStringLiteral("On"), QStringLiteral("OnHover"),
                                        QStringLiteral("OnDown")};
// An on button without drawings of its own shows the down drawing at rest and the normal one pressed.
const std::array<QString, 4> onFallbackWords = {QStringLiteral("Disabled"), QStringLiteral("Down"),
                                                QStringLiteral("Hover"), QString()};

const QString symbolButtonTrackingName = QStringLiteral("VXSymbolButton");

}  // namespace

VXSymbolButton::VXSymbolButton(QWidget *parent)
    : Control(parent)
{
}

void VXSymbolButton::registerInterfaceClass()
{
    // Makes repeated calls harmless, since a name already registered is left alone.
    if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("VXSymbolButton")))
        platform::appkit::InterfaceLoader::registerClass<VXSymbolButton>(QStringLiteral("VXSymbolButton"));
}

void VXSymbolButton::setStyleKitName(const QString &name)
{
    m_styleKitName = name;
    updateInvocationType();
    setNeedsDisplay();
}

void VXSymbolButton::setSymbolName(const QString &name)
{
    m_symbolName = name;
    updateInvocationType();
    setNeedsDisplay();
}

void VXSymbolButton::setFlexibleSize(bool flexible)
{
    m_flexibleSize = flexible;
    updateInvocationType();
    setNeedsDisplay();
}

// Hovering moves slot() to another entry, so the shadow is picked again; the drawing needs no such
// step because drawRect looks it up by slot() while painting.
void VXSymbolButton::setHovered(bool hovered)
{
    m_hovered = hovered;
    updateShadow();
    setNeedsDisplay();
}

void VXSymbolButton::setMouseDown(bool down)
{
    m_mouseDown = down;
    updateShadow();
    setNeedsDisplay();
}

// Only 1 counts as on. Other values, such as 2 or -1, are kept and returned by state() but draw as
// off.
void VXSymbolButton::setState(int state)
{
    m_state = state;
    updateShadow();
    setNeedsDisplay();
}

int VXSymbolButton::buttonState() const
{
    if (!isEnabled())
        return 0;
    if (m_mouseDown)
        return 3;
    if (m_hovered)
        return 2;
    return 1;
}

void VXSymbolButton::setImage(const QImage &image)
{
    m_image = image;
    setNeedsDisplay();
}

// With the symbol "Close" and the word "OnHover" this gives "drawCloseOnHover", or
// "drawCloseOnHoverWithSize:" when the size is flexible.
QString VXSymbolButton::selectorOfType(const QString &typeWord) const
{
    return QStringLiteral("draw") + m_symbolName + typeWord + (m_flexibleSize ? QStringLiteral("WithSize:") : QString());
}

// The state indexes the word tables unchecked, so it must lie between 0 and 3.
VXSymbolButton::Invocation VXSymbolButton::invocationForState(int state, bool on) const
{
    // The state's own word comes before its substitute: on and hovered tries "OnHover" and then
    // "Hover", on and pressed tries "OnDown" and then the bare name.
    for (const QString &word : {on ? onWords[state] : offWords[state], on ? onFallbackWords[state] : plainWords[state]}) {
        const QString operation = selectorOfType(word);
        if (auto drawing = VXStyleKitDrawings::drawing(m_styleKitName, operation))
            return {operation, drawing};
    }
    // A state with no drawing under either word borrows the default one, off at rest. While that
    // default is itself being sought the answer is empty, so that the caller can tell that none
    // exists.
    return m_findingDefault ? Invocation() : m_defaultInvocation;
}

// Follows the same word order as the drawings, under names such as "shadowForCloseHover"; the
// sizing mode plays no part in them. The function found is called here, so the tables hold
// finished shadows and a redraw does not ask the kit again.
std::optional<TextShadow> VXSymbolButton::shadowForState(int state, bool on) const
{
    for (const QString &word : {on ? onWords[state] : offWords[state], on ? onFallbackWords[state] : plainWords[state]}) {
        if (auto shadow = VXStyleKitDrawings::shadow(m_styleKitName, QStringLiteral("shadowFor") + m_symbolName + word))
            return shadow();
    }
    return m_defaultShadow;
}

// Drops all earlier results before looking anything up, so that a kit or symbol without drawings
// leaves the button blank instead of showing the previous face.
void VXSymbolButton::updateInvocationType()
{
    m_generalInvocation = {};
    m_defaultInvocation = {};
    m_invocations.reset();
    m_shadows.reset();
    m_defaultShadow.reset();
    if (!m_styleKitName.isEmpty() && !m_symbolName.isEmpty() && VXStyleKitDrawings::hasKit(m_styleKitName)) {
        const QString general = QStringLiteral("draw") + m_symbolName
            + (m_flexibleSize ? QStringLiteral("WithSize:state:isOn:") : QStringLiteral("WithState:isOn:"));
        // A general drawing receives the state and the on flag as arguments, so one entry serves
        // every slot and the table of eight stays unset.
        if (auto drawing = VXStyleKitDrawings::drawing(m_styleKitName, general)) {
            m_generalInvocation = {general, drawing};
        } else {
            m_findingDefault = true;
            m_defaultInvocation = invocationForState(1, false);
            m_findingDefault = false;
            // The drawing for off at rest decides whether there is a table at all: without it no
            // symbol is drawn, even if the kit has drawings for other states.
            if (m_defaultInvocation) {
                std::array<Invocation, 8> calls;
                for (int state = 0; state < 4; ++state) {
                    // Off lands on even places and on on odd ones, as slot() expects: on and
                    // hovered is 2 * 2 + 1 = 5.
                    calls[state * 2] = invocationForState(state, false);
                    calls[state * 2 + 1] = invocationForState(state, true);
                }
                m_invocations = calls;
            }
        }
        // Shadows are looked up state by state even beside a general drawing. As with the
        // drawings, having none for off at rest means having none for the other states.
        m_defaultShadow = shadowForState(1, false);
        if (m_defaultShadow) {
            std::array<std::optional<TextShadow>, 8> shadows;
            for (int state = 0; state < 4; ++state) {
                shadows[state * 2] = shadowForState(state, false);
                shadows[state * 2 + 1] = shadowForState(state, true);
            }
            m_shadows = shadows;
        }
    }
    updateShadow();
}

void VXSymbolButton::updateShadow()
{
    m_currentShadow = m_shadows ? (*m_shadows)[slot()] : std::nullopt;
}

QString VXSymbolButton::currentOperation() const
{
    if (m_generalInvocation)
        return m_generalInvocation.operation;
    return m_invocations ? (*m_invocations)[slot()].operation : QString();
}

void VXSymbolButton::drawRect(QPainter &painter, const QRectF &)
{
    const QSizeF size = bounds().size();
    const Invocation *call = m_generalInvocation ? &m_generalInvocation
                                                 : (m_invocations ? &(*m_invocations)[slot()] : nullptr);
    if (call && *call) {
        const auto draw = [&](QPainter &target) { call->drawing(target, size, double(buttonState()), m_state == 1); };
        // A fully transparent shadow would leave no mark, so the offscreen pass is skipped.
        if (m_currentShadow && m_currentShadow->color.alpha() > 0) {
            // The shadow is the symbol's own shape in the shadow's colour, moved by its offset.
            QImage shape(this->size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
            // Lets the drawing work in points on the enlarged image: a 20 by 20 button at a ratio
            // of 2 paints into 40 by 40 pixels.
            shape.setDevicePixelRatio(devicePixelRatioF());
            shape.fill(Qt::transparent);
            QPainter shapePainter(&shape);
            shapePainter.setRenderHint(QPainter::Antialiasing);
            draw(shapePainter);
            // Source-in keeps the coverage already painted and replaces its colour, so the fill
            // tints the symbol's shape, soft edges included, and leaves the rest transparent.
            shapePainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            shapePainter.fillRect(QRectF(QPointF(), size), m_currentShadow->color);
            shapePainter.end();
            // Goes down before the symbol so that it lies beneath it.
            painter.drawImage(QPointF(m_currentShadow->offset.width(), m_currentShadow->offset.height()), shape);
        }
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        painter.restore();
    }
    if (!m_image.isNull()) {
        const QSizeF imageSize = QSizeF(m_image.size()) / m_image.devicePixelRatio();
        // Fits the whole image inside the button with its proportions kept. A 10 by 10 image on a
        // 40 by 20 button compares 2 with 1, takes the full height, becomes 20 by 20 and is
        // centred from x = 10.
        QSizeF fitted = size.width() / size.height() < imageSize.width() / imageSize.height()
            ? QSizeF(size.width(), size.width() * imageSize.height() / imageSize.width())
            : QSizeF(size.height() * imageSize.width() / imageSize.height(), size.height());
        const QRectF target(QPointF((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2), fitted);
        painter.save();
        // Pressed is tested before hovered, so a press over the button shows at 0.7 and not at
        // 0.85.
        painter.setOpacity(m_mouseDown ? 0.7 : (m_hovered ? 0.85 : 1.0));
        painter.drawImage(target, m_image);
        painter.restore();
    }
}

void VXSymbolButton::changeEvent(QEvent *event)
{
    Control::changeEvent(event);
    // Enabling feeds buttonState() but passes through none of the setters here, so the shadow has
    // to be picked again at this point.
    if (event->type() == QEvent::EnabledChange)
        updateShadow();
}

void VXSymbolButton::mouseEntered(const platform::appkit::Event &event)
{
    Control::mouseEntered(event);
    setHovered(true);
}

void VXSymbolButton::mouseExited(const platform::appkit::Event &event)
{
    Control::mouseExited(event);
    setHovered(false);
}

void VXSymbolButton::mouseDown(const platform::appkit::Event &)
{
    setMouseDown(true);
}

void VXSymbolButton::mouseUp(const platform::appkit::Event &)
{
    // The press ends before the action goes out, so a receiver that asks the button finds it
    // released. Once the pointer has left, m_hovered is false and nothing is sent.
    setMouseDown(false);
    if (m_hovered)
        sendAction();
}

void VXSymbolButton::updateTrackingAreas()
{
    // The old area goes first, so that repeated calls leave a single area under this name.
    removeTrackingArea(symbolButtonTrackingName);
    if (!parentWidget())
        return;
    platform::appkit::TrackingArea area;
    area.rect = bounds();
    area.options = platform::appkit::TrackingArea::Options(platform::appkit::TrackingArea::MouseEnteredAndExited)
        | platform::appkit::TrackingArea::ActiveAlways | platform::appkit::TrackingArea::InVisibleRect;
    area.name = symbolButtonTrackingName;
    area.inside = underMouse();
    if (area.inside)
        area.options |= platform::appkit::TrackingArea::AssumeInside;
    addTrackingArea(area);
}
