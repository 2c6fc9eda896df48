#pragma once

#include "platform/foundation/Color.h"

#include <QString>

#include <optional>

class VXTextPanel;

// The object whose text the text panel edits: a QObject implementing this, whose properties
// "textPanelString", "textPanelColor", "textPanelFontName" and "textPanelAlignment" (with notify
// signals) the panel shows through bindings. The setters are sent on every change made in the
// panel.
class VXTextPanelDelegate {
public:
    // The alignments, by the numbers a text's description stores; the panel offers the first three.
    enum Alignment : int { leftAlignment, centerAlignment, rightAlignment, justifiedAlignment, naturalAlignment };

    virtual ~VXTextPanelDelegate() = default;
    virtual void setTextPanelString(const QString &text) = 0;
    virtual void setTextPanelColor(const platform::foundation::Color &color) = 0;
    virtual void setTextPanelFontName(const QString &name) = 0;
    // Left, centre or right.
    virtual void setTextPanelAlignment(int alignment) = 0;
    // Sent first when the panel closes.
    virtual void textPanelDidEndEditing(VXTextPanel *panel) {}
    // Asked by an entry of the Text menu chosen while the panel is closed and this text is
    // selected: opens the panel again for it.
    virtual void reopenTextPanel() {}
    // Asked when the panel stops being key: false keeps it open; no answer closes it.
    virtual std::optional<bool> textPanelShouldAutohide(VXTextPanel *panel) { return std::nullopt; }
};
