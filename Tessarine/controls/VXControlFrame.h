#pragma once

#include "Tessarine/controls/VXFocusRing.h"
#include "Tessarine/foundation/ClassBundle.h"
#include "Tessarine/foundation/LocalizedText.h"
#include "Tessarine/foundation/PaletteUser.h"

#include "platform/appkit/Control.h"

#include <QColor>
#include <QFont>
#include <QPointer>

#include <functional>
#include <optional>

namespace Tessarine {

// What every palette-coloured control shares: its own palette, the palette it draws with
// (resolved afresh at every use: its own, else its window's, else the shared one), the
// observation of exactly that palette (moved whenever the palette is assigned), colours by name,
// the title font by control size and the one-time translation of interface texts. A control owns
// one frame and is a PaletteUser answering the frame's palette.
class VXControlFrame {
public:
    using Handler = std::function<void()>;

    // The handler runs whenever the observed palette changes; without one the control is marked
    // for drawing again (paletteNeedsRedrawWithNotification).
    explicit VXControlFrame(platform::appkit::View &control, Handler handler = {});
    ~VXControlFrame();
    VXControlFrame(const VXControlFrame &) = delete;
    VXControlFrame &operator=(const VXControlFrame &) = delete;

    QVXPalette *palette() const { return m_palette; }
    // Stores the palette, moves the observation to the palette now resolved and runs the handler.
    void setPalette(QVXPalette *palette);
    // Registers for the resolved palette's changes only (dropping any earlier registration) and
    // runs the handler once.
    void observe();

    QVXPalette &resolvedPalette() const;
    QColor color(const QString &name) const;

    // Draws the keyboard focus ring around the shape the mask paints, in the palette's accent,
    // whenever the control has the focus.
    void drawFocusRingAround(VXFocusRing::MaskPainter mask);
    // The ring, once the control draws one.
    VXFocusRing *focusRing() const { return m_focusRing; }

    // The assigned font, else the system font at 13, 11, 9 or 15 points by control size.
    static QFont titleFont(const std::optional<QFont> &font, platform::appkit::Control::ControlSize size);

    // The text's translation from the table "Controls" of the bundle holding the declaring class,
    // then of the main bundle; the text itself when neither has it.
    template <typename DeclaringClass>
    static QString translated(const QString &text, const OptionalTable &table = QStringLiteral("Controls"))
    {
        return translated(text, bundleForClass<DeclaringClass>(), table);
    }
    static QString translated(const QString &text, const platform::foundation::Bundle &bundle, const OptionalTable &table);

private:
    void runHandler();

    platform::appkit::View &m_control;
    Handler m_handler;
    QPointer<QVXPalette> m_palette;
    QPointer<VXFocusRing> m_focusRing;
};

}  // namespace Tessarine
