#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Temporary document folders. They live in one folder of this process, made private to the
// user (mode 0700, unpredictable name) in the user's runtime folder or the system's temporary
// folder, so that no other local user can foresee, take over or read them.
namespace QVXExtension {

// length characters drawn from the 62 letters and digits; drawn again while the result is one
// of the taken names. Empty for a length of 0 or less.
QString randomStringWithLength(int length, const std::optional<QStringList> &taken = std::nullopt);

// The process's private temporary folder, created on first use; none when it cannot be made.
std::optional<QString> tempDocumentFolder();
// A path "<10 random characters>[.<extension>]" in the folder at which nothing stands now, not
// even a dangling link; nothing is created.
QString freeRandomPath(const QString &folder, const QString &extension);
// A new folder "<10 random characters>.<extension>" inside tempDocumentFolder(), created
// exclusively; none, with a warning line, when it cannot be made.
std::optional<QString> tempDocumentFolderFor(const QString &extension);
// The items of tempDocumentFolder() with the extension (compared in lower case), in listing order.
QStringList tempDocumentsFor(const QString &extension);

}  // namespace QVXExtension
