#pragma once

// The framework's translation of its texts: the English text is the key of a strings table.
// A lookup asks the given bundle and table, then the program's bundle, then the given bundle's
// "en.lproj", then all of these again in the default table, and gives none (the
// localizedIfExists forms) or the key itself (the localized forms). A translation that is
// exactly "#" counts as missing.

#include "Tessarine/foundation/ClassBundle.h"
#include "platform/foundation/Bundle.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

namespace Tessarine {

using OptionalTable = std::optional<QString>;

// The value asked of a bundle for a missing key.
QString localizationNotFound();
// Texts never translated, so no warning is written for them.
const QStringList &localizationExceptions();
// Kept for hosts of the framework; the framework itself neither reads nor fills it.
QStringList &localizationDetailList();

// The lookup chain over a given program bundle (the main bundle in the free functions below).
class LocalizationChain {
public:
    explicit LocalizationChain(const platform::foundation::Bundle &mainBundle) : m_mainBundle(mainBundle) {}

    std::optional<QString> localizedIfExists(const QString &key, const platform::foundation::Bundle &bundle,
                                             const OptionalTable &table = std::nullopt) const;
    QString localized(const QString &key, const platform::foundation::Bundle &bundle,
                      const OptionalTable &table = std::nullopt) const;
    QString localized(const QString &key, const QString &localizedFallback) const;
    // Asks each bundle in turn, writing the missing-translation lines; then each bundle's English
    // table; then the fallback key the same way; last the key itself.
    QString localized(const QString &key, const QList<const platform::foundation::Bundle *> &bundles,
                      const OptionalTable &table, const std::optional<QString> &fallback) const;

private:
    const platform::foundation::Bundle &m_mainBundle;
};

std::optional<QString> localizedIfExists(const QString &key, const platform::foundation::Bundle &bundle,
                                         const OptionalTable &table = std::nullopt);
// In the main bundle's default table.
std::optional<QString> localizedIfExists(const QString &key);
QString localized(const QString &key, const platform::foundation::Bundle &bundle,
                  const OptionalTable &table = std::nullopt);
QString localized(const QString &key);
// The main bundle's translation, else the fallback text as it is (it is not looked up).
QString localized(const QString &key, const QString &localizedFallback);
QString localized(const QString &key, const QList<const platform::foundation::Bundle *> &bundles,
                  const OptionalTable &table = std::nullopt, const std::optional<QString> &fallback = std::nullopt);

// Looked up first in the bundle that holds the class (the framework's for its own controls).
template <typename Class>
QString localized(const QString &key, const OptionalTable &table = std::nullopt)
{
    return localized(key, bundleForClass<Class>(), table);
}

// Forms that say which interface object a text belongs to. The object is not consulted, and the
// block is never called: each is localized(key, bundle, table).
inline QString localized(const QString &key, const QObject * /*source*/, bool /*isToolTip*/,
                         const platform::foundation::Bundle &bundle, const OptionalTable &table = std::nullopt)
{
    return localized(key, bundle, table);
}
inline QString localized(const QString &key, const QObject * /*source*/, const platform::foundation::Bundle &bundle,
                         const OptionalTable &table = std::nullopt)
{
    return localized(key, bundle, table);
}
inline QString localized(const QString &key, const QObject * /*menu*/, int /*highlight*/,
                         const platform::foundation::Bundle &bundle, const OptionalTable &table = std::nullopt)
{
    return localized(key, bundle, table);
}
inline QString localized(const QString &key, const std::function<void(const QString &fileUrl)> & /*missingBlock*/,
                         const platform::foundation::Bundle &bundle, const OptionalTable &table = std::nullopt)
{
    return localized(key, bundle, table);
}

// Writes the missing-translation line for the key, unless it is empty, reads as a number or a
// percentage, or is one of the exceptions.
void localizeWarning(const QString &key, const OptionalTable &table = std::nullopt);

}  // namespace Tessarine
