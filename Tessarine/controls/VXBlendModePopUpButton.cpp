#include "Tessarine/controls/VXBlendModePopUpButton.h"

#include <QAction>

#include <algorithm>

namespace Tessarine {

namespace {

const QString separatorName = QStringLiteral("-");

// The rows of the reduced list: the full list up to the second separator, then its last two.
constexpr int reducedHead = 18;
constexpr int reducedTail = 2;

}  // namespace

const QStringList &VXBlendModePopUpButton::blendModeNames()
{
    static const QStringList names = {
        QStringLiteral("Normal"), QStringLiteral("Multiply"), QStringLiteral("Screen"), QStringLiteral("Overlay"),
        QStringLiteral("Darken"), QStringLiteral("Lighten"), QStringLiteral("Color Dodge"),
        QStringLiteral("Color Burn"), QStringLiteral("Soft Light"), QStringLiteral("Hard Light"),
        QStringLiteral("Difference"), QStringLiteral("Exclusion"), separatorName, QStringLiteral("Hue"),
        QStringLiteral("Saturation"), QStringLiteral("Color"), QStringLiteral("Luminosity"), separatorName,
        QStringLiteral("Source In"), QStringLiteral("Source Out"), QStringLiteral("Source Atop"),
        QStringLiteral("Destination In"), QStringLiteral("Destination Out"), QStringLiteral("Destination Atop"),
        QStringLiteral("Xor"), QStringLiteral("Plus Darker"), QStringLiteral("Plus Lighter")};
    return names;
}

const std::vector<BlendMode> &VXBlendModePopUpButton::blendModes()
{
    using enum BlendMode;
    static const std::vector<BlendMode> modes = {
        normal, multiply, screen, overlay, darken, lighten, colorDodge, colorBurn, softLight, hardLight,
        difference, exclusion, clear, hue, saturation, color, luminosity, clear, sourceIn, sourceOut, sourceAtop,
        destinationIn, destinationOut, destinationAtop, xor_, plusDarker, plusLighter};
    return modes;
}

const QStringList &VXBlendModePopUpButton::blendModesWithoutAlphaNames()
{
    static const QStringList names = blendModeNames().mid(0, reducedHead) + blendModeNames().mid(blendModeNames().size() - reducedTail);
    return names;
}

const std::vector<BlendMode> &VXBlendModePopUpButton::blendModesWithoutAlpha()
{
    static const std::vector<BlendMode> modes = [] {
        const std::vector<BlendMode> &full = blendModes();
        std::vector<BlendMode> reduced(full.begin(), full.begin() + reducedHead);
        reduced.insert(reduced.end(), full.end() - reducedTail, full.end());
        return reduced;
    }();
    return modes;
}

VXBlendModePopUpButton::VXBlendModePopUpButton(QWidget *parent) : PopUpButton(parent), m_blendModes(&blendModes())
{
    rebuildMenu();
}

void VXBlendModePopUpButton::setSupportsAlphaBlendModes(bool supports)
{
    m_supportsAlphaBlendModes = supports;
    m_blendModes = supports ? &blendModes() : &blendModesWithoutAlpha();
    rebuildMenu();
}

const QStringList &VXBlendModePopUpButton::rowNames() const
{
    return m_supportsAlphaBlendModes ? blendModeNames() : blendModesWithoutAlphaNames();
}

void VXBlendModePopUpButton::rebuildMenu()
{
    removeAllItems();
    const QStringList &names = rowNames();
    for (int row = 0; row < names.size(); ++row) {
        QAction *item = names[row] == separatorName ? addSeparatorItem() : addItemWithTitle(names[row]);
        setTag(item, row);
    }
}

BlendMode VXBlendModePopUpButton::blendMode() const
{
    const int row = std::clamp(indexOfSelectedItem(), 0, int(m_blendModes->size()) - 1);
    return (*m_blendModes)[std::size_t(row)];
}

void VXBlendModePopUpButton::setBlendMode(BlendMode mode)
{
    // Separators carry clear only to fill their row: no item offers it, and a pop-up cannot show
    // a separator as its choice.
    const QStringList &names = rowNames();
    for (std::size_t row = 0; row < m_blendModes->size(); ++row) {
        if ((*m_blendModes)[row] == mode && names[int(row)] != separatorName) {
            selectItemAtIndex(int(row));
            return;
        }
    }
}

}  // namespace Tessarine
