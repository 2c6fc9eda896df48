#pragma once

#include "Tessarine/foundation/PathsAndBlendModes.h"

#include "platform/controls/PopUpButton.h"

#include <QStringList>

#include <vector>

namespace Tessarine {

// A pop-up offering the blend modes by name, grouped by separators. Without alpha blend modes
// the six source and destination modes and exclusive or are left out. The button always builds
// its menu itself.
class VXBlendModePopUpButton : public platform::controls::PopUpButton {
    Q_OBJECT
    Q_PROPERTY(bool supportsAlphaBlendModes READ supportsAlphaBlendModes WRITE setSupportsAlphaBlendModes)
    Q_PROPERTY(int blendMode READ blendModeValue WRITE setBlendModeValue)
public:
    explicit VXBlendModePopUpButton(QWidget *parent = nullptr);

    // The shared tables, one row per menu item; "-" names a separator, whose mode is clear.
    static const QStringList &blendModeNames();
    static const std::vector<BlendMode> &blendModes();
    static const QStringList &blendModesWithoutAlphaNames();
    static const std::vector<BlendMode> &blendModesWithoutAlpha();

    bool supportsAlphaBlendModes() const { return m_supportsAlphaBlendModes; }
    // Switches the table and rebuilds the menu, also when the flag stays the same.
    void setSupportsAlphaBlendModes(bool supports);
    const std::vector<BlendMode> &rowModes() const { return *m_blendModes; }

    // The mode of the selected row; with no selection the first row's.
    BlendMode blendMode() const;
    // Selects the first item offering the mode; a mode no item offers leaves the selection.
    void setBlendMode(BlendMode mode);
    int blendModeValue() const { return int(blendMode()); }
    void setBlendModeValue(int mode) { setBlendMode(BlendMode(mode)); }

private:
    void rebuildMenu();
    const QStringList &rowNames() const;

    bool m_supportsAlphaBlendModes = true;
    const std::vector<BlendMode> *m_blendModes;
};

}  // namespace Tessarine
