#pragma once

#include "Tessarine/controls/VXPaletteControl.h"

#include "platform/controls/TextField.h"

#include <optional>

namespace Tessarine {

// A text field (normally a label) whose text colour comes from the palette: an explicit colour,
// else a palette colour by name, else one of four label levels. It follows its palette from the
// moment it is made and applies every change of its colour fields at once.
class VXColorLabel : public VXPaletteControl<platform::controls::TextField> {
    Q_OBJECT
    Q_PROPERTY(QColor color READ colorOrInvalid WRITE setColorValue)
    Q_PROPERTY(QString colorName READ colorNameOrEmpty WRITE setColorNameValue)
    Q_PROPERTY(int labelLevel READ labelLevel WRITE setLabelLevel)
    Q_PROPERTY(bool useUIColor READ useUIColor WRITE setUseUIColor)
    Q_PROPERTY(bool isLocalized READ isLocalized WRITE setLocalized)
public:
    explicit VXColorLabel(QWidget *parent = nullptr);

    std::optional<QColor> color() const { return m_color; }
    void setColor(const std::optional<QColor> &color);
    std::optional<QString> colorName() const { return m_colorName; }
    void setColorName(const std::optional<QString> &name);
    int labelLevel() const { return m_labelLevel; }
    void setLabelLevel(int level);
    bool useUIColor() const { return m_useUIColor; }
    void setUseUIColor(bool use);
    bool isLocalized() const { return m_localized; }
    void setLocalized(bool localized) { m_localized = localized; }

    // Resolves the text colour and marks the label for drawing.
    void updateColor();
    // The name the onboarding screens use for updateColor().
    void updateTextColor() { updateColor(); }
    QColor resolvedColor() const;

    void awakeFromNib() override;

private:
    // Interface files set invalid colours and empty names to mean "none".
    QColor colorOrInvalid() const { return m_color.value_or(QColor()); }
    void setColorValue(const QColor &color) { setColor(color.isValid() ? std::optional(color) : std::nullopt); }
    QString colorNameOrEmpty() const { return m_colorName.value_or(QString()); }
    void setColorNameValue(const QString &name) { setColorName(name.isEmpty() ? std::nullopt : std::optional(name)); }

    std::optional<QColor> m_color;
    std::optional<QString> m_colorName;
    int m_labelLevel = 0;
    bool m_useUIColor = false;
    bool m_localized = false;
};

}  // namespace Tessarine
