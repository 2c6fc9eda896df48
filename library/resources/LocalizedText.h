#pragma once

#include "platform/foundation/Bundle.h"

#include <QString>

#include <optional>

// The application's localised texts. A key (as a rule the English text) is looked up along a
// fixed chain, and a translation equal to "#" counts as missing:
//   1. the bundle's table, then its default table;
//   2. when the bundle is not the main bundle: the main bundle, likewise;
//   3. then the bundle's "en" localisation (the main bundle when it has none), likewise;
//   4. then the process-wide English table: the "en" localisation of the bundle of the first
//      lookup that came this far (the main bundle while there is none), likewise;
//   5. the key itself.
// A null bundle means the main bundle, an empty table the default table ("Localizable").
namespace QVXExtension {

QString localized(const QString &key);
QString localizedForTable(const QString &key, const QString &table);
QString localizedForBundle(const QString &key, const platform::foundation::Bundle *bundle, const QString &table);
// Only the bundle's table (the default table when none); none when missing or "#".
std::optional<QString> localizedOrNilForBundle(const QString &key, const platform::foundation::Bundle *bundle,
                                               const QString &table);

}  // namespace QVXExtension
