#include "Tessarine/foundation/LocalizedText.h"

#include "platform/foundation/Log.h"

#include <QHash>
#include <QLocale>
#include <QMutex>

#include <memory>

using platform::foundation::Bundle;
using platform::foundation::Log;

namespace Tessarine {

namespace {

const QString frameworkTag = QStringLiteral("(Tessarine)");

QString tableName(const OptionalTable &table)
{
    return table.value_or(QStringLiteral("Localizable"));
}

std::optional<QString> ask(const Bundle &bundle, const QString &key, const OptionalTable &table)
{
    const QString answer = bundle.localizedString(key, localizationNotFound(), table.value_or(QString()));
    if (answer == localizationNotFound())
        return std::nullopt;
    return answer;
}

// The bundle's "en.lproj" opened as a bundle of its own; opened once per folder.
const Bundle *englishBundle(const Bundle &bundle)
{
    const std::optional<QString> path = bundle.pathForResource(QStringLiteral("en"), QStringLiteral("lproj"));
    if (!path)
        return nullptr;
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<Bundle>> opened;
    QMutexLocker locker(&mutex);
    std::shared_ptr<Bundle> &english = opened[*path];
    if (!english)
        english = std::make_shared<Bundle>(*path);
    return english->exists() ? english.get() : nullptr;
}

void warnMissing(const QString &key, const OptionalTable &table, bool evenInEnglish)
{
    // Key and table are inserted as text: a "%@" in a key is written as it is.
    const QString what = evenInEnglish ? QStringLiteral(" Missing translation even in 'en' for '")
                                       : QStringLiteral(" Missing translation for '");
    Log::warning(frameworkTag + what + key + QStringLiteral("' in Table '") + tableName(table) + QStringLiteral("'."));
}

// The system locale's reading of the key, leniently: surrounding space and a percent sign on
// either side are allowed.
bool readsAsNumber(const QString &key)
{
    const QLocale locale = QLocale::system();
    const auto isNumber = [&](const QString &text) {
        bool ok = false;
        locale.toDouble(text.trimmed(), &ok);
        return ok;
    };
    QString text = key.trimmed();
    if (isNumber(text))
        return true;
    for (const QString &percent : {QStringLiteral("%"), locale.percent()}) {
        if (text.endsWith(percent) && isNumber(text.chopped(percent.size())))
            return true;
        if (text.startsWith(percent) && isNumber(text.mid(percent.size())))
            return true;
    }
    return false;
}

}  // namespace

QString localizationNotFound()
{
    return QStringLiteral("#");
}

const QStringList &localizationExceptions()
{
    static const QStringList exceptions{QStringLiteral("X"),  QStringLiteral("Y"),       QStringLiteral("A4"),
                                        QStringLiteral("="),  QStringLiteral("80 g/m²"), QStringLiteral("∞")};
    return exceptions;
}

QStringList &localizationDetailList()
{
    static QStringList list;
    return list;
}

std::optional<QString> LocalizationChain::localizedIfExists(const QString &key, const Bundle &bundle,
                                                            const OptionalTable &table) const
{
    std::optional<QString> answer = ask(bundle, key, table);
    if (!answer && &bundle != &m_mainBundle)
        answer = ask(m_mainBundle, key, table);
    if (answer)
        return answer;
    if (const Bundle *english = englishBundle(bundle)) {
        if ((answer = ask(*english, key, table)))
            return answer;
    }
    if (table)
        return localizedIfExists(key, bundle, std::nullopt);
    return std::nullopt;
}

QString LocalizationChain::localized(const QString &key, const Bundle &bundle, const OptionalTable &table) const
{
    std::optional<QString> answer = localizedIfExists(key, bundle, table);
    if (!answer && &bundle != &m_mainBundle)
        answer = localizedIfExists(key, m_mainBundle, table);
    return answer.value_or(key);
}

QString LocalizationChain::localized(const QString &key, const QString &localizedFallback) const
{
    return localizedIfExists(key, m_mainBundle).value_or(localizedFallback);
}

QString LocalizationChain::localized(const QString &key, const QList<const Bundle *> &bundles,
                                     const OptionalTable &table, const std::optional<QString> &fallback) const
{
    for (const Bundle *bundle : bundles) {
        if (const std::optional<QString> answer = ask(*bundle, key, table))
            return *answer;
    }
    warnMissing(key, table, false);
    for (const Bundle *bundle : bundles) {
        if (const Bundle *english = englishBundle(*bundle)) {
            if (const std::optional<QString> answer = ask(*english, key, table))
                return *answer;
        }
    }
    warnMissing(key, table, true);
    if (fallback)
        return localized(*fallback, bundles, table, std::nullopt);
    return key;
}

std::optional<QString> localizedIfExists(const QString &key, const Bundle &bundle, const OptionalTable &table)
{
    return LocalizationChain(Bundle::main()).localizedIfExists(key, bundle, table);
}

std::optional<QString> localizedIfExists(const QString &key)
{
    return localizedIfExists(key, Bundle::main());
}

QString localized(const QString &key, const Bundle &bundle, const OptionalTable &table)
{
    return LocalizationChain(Bundle::main()).localized(key, bundle, table);
}

QString localized(const QString &key)
{
    return localized(key, Bundle::main());
}

QString localized(const QString &key, const QString &localizedFallback)
{
    return LocalizationChain(Bundle::main()).localized(key, localizedFallback);
}

QString localized(const QString &key, const QList<const Bundle *> &bundles, const OptionalTable &table,
                  const std::optional<QString> &fallback)
{
    return LocalizationChain(Bundle::main()).localized(key, bundles, table, fallback);
}

void localizeWarning(const QString &key, const OptionalTable &table)
{
    if (key.isEmpty() || readsAsNumber(key) || localizationExceptions().contains(key))
        return;
    warnMissing(key, table, false);
}

}  // namespace Tessarine
