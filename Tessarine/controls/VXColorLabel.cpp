#include "Tessarine/controls/VXColorLabel.h"

namespace Tessarine {

VXColorLabel::VXColorLabel(QWidget *parent) : VXPaletteControl(parent, [this] { updateColor(); })
{
    m_frame.observe();
}

void VXColorLabel::setColor(const std::optional<QColor> &color)
{
    m_color = color;
    updateColor();
}

void VXColorLabel::setColorName(const std::optional<QString> &name)
{
    m_colorName = name;
    updateColor();
}

void VXColorLabel::setLabelLevel(int level)
{
    m_labelLevel = level;
    updateColor();
}

void VXColorLabel::setUseUIColor(bool use)
{
    m_useUIColor = use;
    updateColor();
}

QColor VXColorLabel::resolvedColor() const
{
    if (m_color)
        return *m_color;
    if (m_colorName)
        return m_frame.color(*m_colorName);
    static const QString plain[] = {QStringLiteral("label"), QStringLiteral("secondaryLabel"),
                                    QStringLiteral("tertiaryLabel"), QStringLiteral("quaternaryLabel")};
    static const QString ui[] = {QStringLiteral("uiLabel"), QStringLiteral("secondaryUILabel"),
                                 QStringLiteral("tertiaryUILabel"), QStringLiteral("quaternaryUILabel")};
    const int level = m_labelLevel >= 0 && m_labelLevel <= 2 ? m_labelLevel : 3;
    return m_frame.color(m_useUIColor ? ui[level] : plain[level]);
}

void VXColorLabel::updateColor()
{
    setTextColour(resolvedColor());
    paletteNeedsRedrawWithNotification(*this);
}

void VXColorLabel::awakeFromNib()
{
    TextField::awakeFromNib();
    if (!m_localized)
        setStringValue(VXControlFrame::translated<VXColorLabel>(stringValue()));
    updateColor();
}

}  // namespace Tessarine
