#include "library/effects/VXEffectsCatalog.h"

#include "library/resources/LocalizedText.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <algorithm>

using platform::foundation::Log;
using platform::foundation::PropertyList;

namespace {

const QString entryNameKey = QStringLiteral("name");
const QString displayNameKey = QStringLiteral("displayName");

struct Replacement {
    QString replaceName;
    QHash<QString, QString> replaceInputs;
};

const QHash<QString, Replacement> &legacyEffects()
{
    static const QHash<QString, Replacement> table = {
        {QStringLiteral("VXColorMultiplyFilter"),
         {QStringLiteral("VXGradientMultiplyFilter"), {{QStringLiteral("inputColor"), QStringLiteral("inputGradient")}}}},
    };
    return table;
}

QVariantList effectsResource()
{
    const auto path = platform::foundation::Bundle::main().pathForResource(QStringLiteral("Effects"), QStringLiteral("plist"));
    if (!path)
        return {};
    QString error;
    const auto list = PropertyList::readFile(*path, &error);
    if (!list) {
        Log::warning(QStringLiteral("Effects could not be read: %1").arg(error));
        return {};
    }
    return list->toList();
}

}  // namespace

const VXEffectsCatalog &VXEffectsCatalog::sharedEffectsCatalog()
{
    static const VXEffectsCatalog shared(effectsResource());
    return shared;
}

VXEffectsCatalog::VXEffectsCatalog(const QVariantList &descriptions)
{
    for (const QVariant &description : descriptions)
        addEffectWithDescription(description.toMap());
    m_sortedDisplayNames = m_displayNames.keys();
    std::sort(m_sortedDisplayNames.begin(), m_sortedDisplayNames.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

void VXEffectsCatalog::addEffectWithDescription(const QVariantMap &description)
{
    QString key;
    for (const QString &field : {entryNameKey, QStringLiteral("ciName"), displayNameKey}) {
        key = description.value(field).toString();
        if (!key.isEmpty())
            break;
    }
    if (key.isEmpty()) {
        Log::warning(QStringLiteral("No Name! Skipping Effect %1").arg(PropertyList::description(description)));
        return;
    }
    const QString displayName = QVXExtension::localized(description.value(displayNameKey, key).toString());
    QVariantMap entry = description;
    entry.insert(displayNameKey, displayName);
    m_catalog.insert(key, entry);
    m_displayNames.insert(displayName, key);
}

std::unique_ptr<VXEffect> VXEffectsCatalog::effectForDisplayName(const QString &displayName) const
{
    const QVariantMap description = m_catalog.value(m_displayNames.value(displayName)).toMap();
    return VXEffect::make(description);
}

QVariantMap VXEffectsCatalog::verifyEffectSettings(const QVariantMap &settings)
{
    const auto row = legacyEffects().constFind(settings.value(entryNameKey).toString());
    if (row == legacyEffects().constEnd())
        return settings;
    QVariantMap mapped = settings;
    if (!row->replaceName.isEmpty())
        mapped.insert(entryNameKey, row->replaceName);
    for (auto input = row->replaceInputs.cbegin(); input != row->replaceInputs.cend(); ++input) {
        if (mapped.contains(input.key()))
            mapped.insert(input.value(), mapped.take(input.key()));
    }
    return mapped;
}

std::unique_ptr<VXEffect> VXEffectsCatalog::effectForSettings(const QVariantMap &stored, const VXEffectsCatalog &catalog)
{
    QVariantMap settings = verifyEffectSettings(stored);
    const QString name = settings.value(entryNameKey).toString();
    if (name.isEmpty())
        return nullptr;
    QVariantMap description = catalog.m_catalog.value(name).toMap();
    if (description.isEmpty()) {
        const QString withSuffix = name + QStringLiteral("Filter");
        description = catalog.m_catalog.value(withSuffix).toMap();
        if (!description.isEmpty())
            settings.insert(entryNameKey, withSuffix);
        else
            description = {{entryNameKey, name}};
    }
    return VXEffect::make(description, settings);
}
