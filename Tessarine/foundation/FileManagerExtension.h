#pragma once

// File-system conveniences: the program's private temporary folder and random names in it,
// numbered free names next to a file, copying folder trees, clearing a folder, touching a file,
// finding files by name, prefix and extension, and small path rewrites. Paths are absolute file
// paths. Only linkOrCopyItem throws; the others end in a fallback, sometimes with a log line.

#include "Tessarine/foundation/FileError.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace Tessarine {

// The program's temporary folder: a folder named by the main bundle's identifier (the process
// name when it has none) inside the process's private temporary folder; made when missing.
QString tempAppDirectory();

// `length` characters drawn from letters and digits, then "." and the extension when there is
// one; drawn again while the name is in the list (which must leave some name possible).
QString randomFilename(int length, const QString &pathExtension, const QStringList &notInArray = {});

// A path in tempAppDirectory() named by 10 random characters and the extension that nothing in
// the folder holds yet; nothing is created.
QString tempFile(const QString &extension);
// A new folder in tempAppDirectory() named like tempFile(); created with mode 0700.
QString tempDirectoryWithExtension(const QString &extension);

// The wanted path when nothing is there, else "<base><n>.<extension>" for the first free n from
// 2 to 1000, written with at least `digits` digits; none when all are taken.
std::optional<QString> uniqueFilename(const QString &wantedPath, int digits);

// Merges the source into the destination: when both are folders, item by item (depth first, in
// listing order); otherwise the source item is copied to the destination (a folder as a whole
// tree, links as links). Copies share storage where the volume can clone files, but a later write
// to either never changes the other. The first failure stops the walk and is thrown; items
// already handled stay.
void linkOrCopyItem(const QString &sourcePath, const QString &destinationPath);

// Removes everything inside the folder, at any depth; the folder stays. Items that cannot be
// removed are skipped.
void removeFilesInFolderAtURL(const QString &folderPath);

// Sets the item's modification time to now; a failure is logged.
void touch(const QString &path);

// The first item of the folder whose name without extension is fileName and whose extension is
// exactly one of the list.
std::optional<QString> URLForFileAt(const QString &folderPath, const QString &fileName, const QStringList &extensions);

// The folder's items with the extension (ignoring case) whose name without extension begins with
// the prefix and is fewer than maxExtraCharacters longer than it.
QStringList urlForFiles(const QString &folderPath, const QString &prefix, const QString &pathExtension,
                        int maxExtraCharacters);

// The path with its extension replaced.
QString URLByReplacingPathExtension(const QString &path, const QString &pathExtension);
// The path with its last component replaced.
QString replacing(const QString &path, const QString &lastPathComponent);
// A path in the process's private temporary folder named by eight random upper-case hexadecimal
// digits and the extension when one is given, where nothing is yet; nothing is created.
QString temporary(const std::optional<QString> &pathExtension = std::nullopt);
std::optional<QDateTime> fileCreationDate(const QString &path);

// Eight upper-case hexadecimal digits from the system's random source.
QString randomHexTag();
// The process's private temporary folder (see PrivateTemporaryDirectory); the system's temporary
// folder only when that cannot be made.
QString processTemporaryDirectory();

}  // namespace Tessarine
