#pragma once

// Facts about the running program and a few bundle services. The names and version texts read
// the program's (main) bundle; the forms taking a bundle read that one instead, the others are
// worked out once from the main bundle and kept.

#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/Bundle.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace Tessarine {

// The name shown to the user: the localised display name or name, the "AppName" of the
// "AppSpecific" table, the translated display name or name, the "AppName" of the default table,
// and last "AppName".
QString localizedAppName();
QString localizedAppName(const platform::foundation::Bundle &mainBundle);

// The name used for folders: "CFBundleName", else the "AppName" of the "AppSpecific" table, else
// "AppName".
QString appName();
QString appName(const platform::foundation::Bundle &mainBundle);

// The user's data folder (the desktop's Application Support) with appName() appended; made on
// first use.
QString applicationSupportFolder();

// "CFBundleShortVersionString" and "CFBundleVersion" when they are texts.
std::optional<QString> bundleVersion(const platform::foundation::Bundle &mainBundle = platform::foundation::Bundle::main());
std::optional<QString> buildNumber(const platform::foundation::Bundle &mainBundle = platform::foundation::Bundle::main());
// "CFBundleVersion" as a decimal whole number; the alternative when it is missing, empty or not
// a whole number.
qint64 buildNoInt(qint64 alternative, const platform::foundation::Bundle &mainBundle = platform::foundation::Bundle::main());

// The operating system's name and version, with the kernel's release.
QString osVersion();

// The bundle's image of that name with the first extension found, tried in the order "heic"
// (only when HEIC images can be written, see `isHeicSupported`), "png", "jpg", "tiff", "gif".
std::optional<QString> urlForImageResource(const platform::foundation::Bundle &bundle,
                                           const std::optional<QString> &name);
// The bundle's resources with the extension whose name without extension ends with the suffix.
QStringList urlsForResourceSuffix(const platform::foundation::Bundle &bundle, const QString &suffix,
                                  const QString &extension);

// A new folder in the process's private temporary folder named by eight random upper-case
// hexadecimal digits: a copy of the item at the path when one is given, else empty. A failure
// leaves nothing there; the path is returned all the same.
QString tempDirectoryURL(const std::optional<QString> &path = std::nullopt);
// A bundle opened at tempDirectoryURL(path); none when nothing could be put there.
std::unique_ptr<platform::foundation::Bundle> tempBundle(const std::optional<QString> &path = std::nullopt);

// The key under which a decoder's user information carries a bundle: "Bundle".
QString bundleUserInfoKey();
// A decoder over a property-list value whose user information carries the bundle (which must
// outlive it).
platform::foundation::ArchiveDecoder propertyListDecoder(const QVariant &value,
                                                         const platform::foundation::Bundle &bundle);
// The bundle a decoder carries; none when it carries none.
const platform::foundation::Bundle *bundle(const platform::foundation::ArchiveDecoder &decoder);

}  // namespace Tessarine
