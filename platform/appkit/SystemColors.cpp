/*
 * Answers colours by name and builds whole palettes for a light or dark appearance. Both draw on
 * one table, which pairs each name with fixed light and dark values and, for some, a palette role.
 * When the desktop's own palette has the wanted appearance, its colours win for names with a role;
 * otherwise the fixed values serve. The desktop palette is read on each call, so nothing taken
 * from it is kept here.
 */
#include "platform/appkit/SystemColors.h"

#include "platform/imaging/QColorBridge.h"

#include <QGuiApplication>
#include <QSet>

#include <optional>
#include <vector>

namespace platform::appkit {

namespace {

using foundation::Color;

// Channels run from 0 to 255 and are divided down to 0 to 1, so 51 becomes 0.2; alpha is already a
// fraction, and entries that leave it out are opaque.
struct Rgba {
    int red, green, blue;
    double alpha = 1;
    Color color() const { return Color::deviceRGB(red / 255.0, green / 255.0, blue / 255.0, alpha); }
};

struct Entry {
    QString name;
    std::optional<QPalette::ColorRole> role;  // none: the name has only its fixed colours
    QPalette::ColorGroup group;
    Rgba light;
    Rgba dark;
};

// Light and dark values in the manner of the desktop themes the program sits in; the first name
// of a role also gives that role in a palette made from the table.
const std::vector<Entry> &table()
{
    // Order matters here: a role's entry for all groups must come before its entry for one group,
    // because setting a colour for QPalette::All overwrites every group.
    static const std::vector<Entry> entries = {
        {QStringLiteral("windowBackgroundColor"), QPalette::Window, QPalette::All, {236, 236, 236}, {50, 50, 52}},
        {QStringLiteral("windowFrameTextColor"), QPalette::WindowText, QPalette::All, {26, 26, 26}, {230, 230, 230}},
        {QStringLiteral("labelColor"), QPalette::WindowText, QPalette::All, {26, 26, 26}, {230, 230, 230}},
        {QStringLiteral("secondaryLabelColor"), std::nullopt, QPalette::All, {0, 0, 0, 0.5}, {255, 255, 255, 0.55}},
        {QStringLiteral("tertiaryLabelColor"), std::nullopt, QPalette::All, {0, 0, 0, 0.26}, {255, 255, 255, 0.25}},
        {QStringLiteral("textColor"), QPalette::Text, QPalette::All, {0, 0, 0}, {255, 255, 255}},
        {QStringLiteral("textBackgroundColor"), QPalette::Base, QPalette::All, {255, 255, 255}, {30, 30, 32}},
        {QStringLiteral("controlBackgroundColor"), QPalette::Base, QPalette::All, {255, 255, 255}, {30, 30, 32}},
        {QStringLiteral("controlColor"), QPalette::Button, QPalette::All, {250, 250, 250}, {70, 70, 74}},
        {QStringLiteral("controlTextColor"), QPalette::ButtonText, QPalette::All, {0, 0, 0}, {223, 223, 223}},
        {QStringLiteral("disabledControlTextColor"), QPalette::ButtonText, QPalette::Disabled, {140, 140, 140}, {110, 110, 114}},
        {QStringLiteral("selectedControlTextColor"), QPalette::HighlightedText, QPalette::All, {255, 255, 255}, {255, 255, 255}},
        {QStringLiteral("controlAccentColor"), QPalette::Highlight, QPalette::All, {0, 112, 230}, {20, 130, 245}},
        {QStringLiteral("gridColor"), QPalette::Mid, QPalette::All, {205, 205, 205}, {80, 80, 84}},
        {QStringLiteral("shadowColor"), QPalette::Shadow, QPalette::All, {0, 0, 0}, {0, 0, 0}},
        {QStringLiteral("highlightColor"), QPalette::Light, QPalette::All, {255, 255, 255}, {180, 180, 182}},
        {QStringLiteral("placeholderTextColor"), QPalette::PlaceholderText, QPalette::All, {0, 0, 0, 0.35}, {255, 255, 255, 0.35}},
        {QStringLiteral("linkColor"), QPalette::Link, QPalette::All, {0, 90, 200}, {90, 160, 255}},
        {QStringLiteral("selectedMenuItemColor"), std::nullopt, QPalette::All, {0, 99, 225}, {0, 99, 225}},
        {QStringLiteral("systemGreenColor"), std::nullopt, QPalette::All, {52, 199, 89}, {48, 209, 88}},
        {QStringLiteral("systemRedColor"), std::nullopt, QPalette::All, {255, 59, 48}, {255, 69, 58}},
        {QStringLiteral("systemOrangeColor"), std::nullopt, QPalette::All, {255, 149, 0}, {255, 159, 10}},
        {QStringLiteral("systemGrayColor"), std::nullopt, QPalette::All, {142, 142, 147}, {152, 152, 157}},
        {QStringLiteral("selectedControlColor"), std::nullopt, QPalette::All, {179, 215, 255}, {63, 99, 139}},
        {QStringLiteral("quaternaryLabelColor"), std::nullopt, QPalette::All, {0, 0, 0, 0.1}, {255, 255, 255, 0.1}},
    };
    return entries;
}

const Entry *entryNamed(const QString &name)
{
    for (const Entry &entry : table()) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// True when the desktop is dark and dark is wanted, or light and light is wanted.
bool desktopAgrees(Appearance::Kind kind)
{
    return Appearance::paletteIsDark() == (kind == Appearance::Kind::dark);
}

// The entry must have a role, since it is dereferenced unchecked; both callers test that first.
Color desktopColor(const Entry &entry)
{
    // QPalette::All serves for setting colours, not for reading one, so such entries are read from
    // the active group.
    const QPalette::ColorGroup group = entry.group == QPalette::All ? QPalette::Active : entry.group;
    return imaging::colorFromQColor(QGuiApplication::palette().color(group, *entry.role));
}

}  // namespace

Color SystemColors::named(const QString &name, Appearance::Kind kind)
{
    // This name is not in the table and is the same two-thirds white in either appearance.
    if (name == QLatin1String("lightGrayColor"))
        return Color::calibratedWhite(2.0 / 3, 1);
    const Entry *entry = entryNamed(name);
    if (!entry)
        return {};
    // For example, linkColor in dark comes from the palette's Link role on a dark desktop, but is
    // the fixed {90, 160, 255} on a light one. A name without a role, such as systemRedColor, goes
    // straight to its fixed value.
    if (entry->role && desktopAgrees(kind))
        return desktopColor(*entry);
    return (kind == Appearance::Kind::dark ? entry->dark : entry->light).color();
}

// Answers only with what the desktop itself supplies: unlike named(), it never falls back to the
// fixed values, and gives a default Color instead.
Color SystemColors::catalogue(const QString &name, Appearance::Kind kind)
{
    const Entry *entry = entryNamed(name);
    if (!entry || !entry->role || !desktopAgrees(kind))
        return {};
    return desktopColor(*entry);
}

QPalette SystemColors::palette(Appearance::Kind kind)
{
    if (desktopAgrees(kind))
        return QGuiApplication::palette();
    const bool dark = kind == Appearance::Kind::dark;
    const auto value = [&](const QString &name) {
        // The result is not checked, so each name passed to value() must stand in the table.
        const Entry *entry = entryNamed(name);
        return imaging::toQColor((dark ? entry->dark : entry->light).color());
    };
    // Qt derives the shades of buttons and frames from the button and window colours.
    QPalette palette(value(QStringLiteral("controlColor")), value(QStringLiteral("windowBackgroundColor")));
    QSet<std::pair<int, int>> given;
    for (const Entry &entry : table()) {
        // The first entry for a pair of role and group wins: windowFrameTextColor sets WindowText
        // and labelColor is skipped. The group is part of the key so that disabledControlTextColor
        // still gets through after controlTextColor, both being ButtonText.
        if (!entry.role || given.contains({entry.role.value(), entry.group}))
            continue;
        given.insert({entry.role.value(), entry.group});
        palette.setColor(entry.group, *entry.role, imaging::toQColor((dark ? entry.dark : entry.light).color()));
    }
    // Must follow the loop, which gives WindowText and Text one colour for all groups, disabled
    // included.
    const QColor disabledText = value(QStringLiteral("disabledControlTextColor"));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, disabledText);
    // No table entry carries the alternate row and tooltip roles, so they borrow the colours of
    // related names.
    palette.setColor(QPalette::AlternateBase, value(QStringLiteral("windowBackgroundColor")));
    palette.setColor(QPalette::ToolTipBase, value(QStringLiteral("controlColor")));
    palette.setColor(QPalette::ToolTipText, value(QStringLiteral("controlTextColor")));
    return palette;
}

}  // namespace platform::appkit
