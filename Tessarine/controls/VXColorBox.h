#pragma once

#include "Tessarine/controls/VXPaletteControl.h"

#include "platform/controls/Box.h"

namespace Tessarine {

// A titled group box in palette colours: the title in a label colour and below it a rounded
// panel in the shaded background colour with a soft inner shadow. The title is translated from
// "Controls" on load unless isLocalized is set.
class VXColorBox : public VXPaletteControl<platform::controls::Box> {
    Q_OBJECT
    Q_PROPERTY(bool isLocalized READ isLocalized WRITE setLocalized)
    Q_PROPERTY(bool useUIColor READ useUIColor WRITE setUseUIColor)
public:
    explicit VXColorBox(QWidget *parent = nullptr);

    bool isLocalized() const { return m_localized; }
    void setLocalized(bool localized) { m_localized = localized; }
    bool useUIColor() const { return m_useUIColor; }
    // Redraws at once.
    void setUseUIColor(bool use);
    // uiLabel or label, by useUIColor.
    QColor titleColor() const;
    // From the bottom of the border area up to one point below the title; the whole border area
    // when no title is shown.
    QRectF panelRect() const;

    void awakeFromNib() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    bool m_localized = false;
    bool m_useUIColor = false;
};

}  // namespace Tessarine
