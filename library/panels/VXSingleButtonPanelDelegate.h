#pragma once

class VXSingleButtonPanel;

// What the owner of the single-button panel may hear; each call is made only to an owner that
// implements this interface.
class VXSingleButtonPanelDelegate {
public:
    virtual ~VXSingleButtonPanelDelegate() = default;
    // The pointer entered (true) or left (false) the panel.
    virtual void panelChangedHovered(VXSingleButtonPanel *panel, bool hovered) {}
    // The button was pressed; the panel stays open.
    virtual void panelWasClicked(VXSingleButtonPanel *panel) {}
    // The panel lost key status and closed, or another owner took it over.
    virtual void panelDidHide(VXSingleButtonPanel *panel) {}
};
