#pragma once

#include "library/effects/VXEffect.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

// The effects the program offers, read once from the resource "Effects.plist": each description
// names its filter, its display name, settings rows, relative inputs, globals and defaults.
// Turns a display name (menus, the picker) or stored settings (documents, the clipboard) into a
// new effect. Never changed after it is built.
class VXEffectsCatalog {
public:
    static const VXEffectsCatalog &sharedEffectsCatalog();

    explicit VXEffectsCatalog(const QVariantList &descriptions);

    // Catalogue key → description with its display name localised.
    const QVariantMap &catalog() const { return m_catalog; }
    // Localised display names, ignoring case.
    const QStringList &sortedDisplayNames() const { return m_sortedDisplayNames; }

    std::unique_ptr<VXEffect> effectForDisplayName(const QString &displayName) const;

    // Settings of retired effects rewritten for their replacements.
    static QVariantMap verifyEffectSettings(const QVariantMap &settings);
    // Null when the settings have no "name" or no filter can be made.
    static std::unique_ptr<VXEffect> effectForSettings(const QVariantMap &settings,
                                                       const VXEffectsCatalog &catalog = sharedEffectsCatalog());

private:
    void addEffectWithDescription(const QVariantMap &description);

    QVariantMap m_catalog;
    QHash<QString, QString> m_displayNames;
    QStringList m_sortedDisplayNames;
};
