#pragma once

#include "Tessarine/controls/VXLayerButton.h"
#include "Tessarine/controls/VXPaletteControl.h"

namespace Tessarine {

// The layer-drawn push button in palette colours (accent fill, control-coloured content), which
// follows its palette's mode. Hovered or simulateHovered it grows to 110 %, pressed it shrinks to
// 90 %; disabled it keeps its size.
class VXResizableButton : public VXPaletteControl<VXLayerButton> {
    Q_OBJECT
    Q_PROPERTY(bool useSecondaryAccent READ useSecondaryAccent WRITE setUseSecondaryAccent)
public:
    explicit VXResizableButton(QWidget *parent = nullptr);

    bool useSecondaryAccent() const { return m_useSecondaryAccent; }
    void setUseSecondaryAccent(bool use);
    bool isHovered() const { return m_hovered; }
    bool isDown() const { return m_down; }

    QColor contentColor() const override;
    QColor fillColor() const override;
    double scaleFactor() const override;
    void updateTrackingAreas() override;

protected:
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;

private:
    bool m_useSecondaryAccent = false;
    bool m_hovered = false;
    bool m_down = false;
};

}  // namespace Tessarine
