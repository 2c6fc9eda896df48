#pragma once

#include "Tessarine/controls/VXPaletteControl.h"

#include "Tessarine/foundation/PathsAndBlendModes.h"

#include "platform/controls/Button.h"

namespace Tessarine {

// A borderless button showing only its image, as a template filled with an accent colour (or an
// explicit one), optionally composed over the image with a compositing operation.
class VXColorSymbolButton : public VXPaletteControl<platform::controls::Button> {
    Q_OBJECT
    Q_PROPERTY(QColor color READ colorOrInvalid WRITE setColorValue)
    Q_PROPERTY(uint colorCompositionRaw READ colorCompositionRaw WRITE setColorCompositionRaw)
    Q_PROPERTY(bool useSecondaryAccent READ useSecondaryAccent WRITE setUseSecondaryAccent)
public:
    explicit VXColorSymbolButton(QWidget *parent = nullptr);

    std::optional<QColor> color() const { return m_color; }
    void setColor(const std::optional<QColor> &color);
    std::optional<CompositingOperation> colorComposition() const { return m_composition; }
    void setColorComposition(std::optional<CompositingOperation> operation);
    // The operation's raw value; source-over (2) while there is none.
    uint colorCompositionRaw() const { return m_composition ? uint(*m_composition) : 2u; }
    void setColorCompositionRaw(uint raw) { setColorComposition(CompositingOperation(raw)); }
    bool useSecondaryAccent() const { return m_useSecondaryAccent; }
    void setUseSecondaryAccent(bool use);

    QColor fillColor() const;
    QSizeF intrinsicContentSize() const override;
    void awakeFromNib() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    QColor colorOrInvalid() const { return m_color.value_or(QColor()); }
    void setColorValue(const QColor &color) { setColor(color.isValid() ? std::optional(color) : std::nullopt); }

    std::optional<QColor> m_color;
    std::optional<CompositingOperation> m_composition;
    bool m_useSecondaryAccent = false;
};

}  // namespace Tessarine
