#pragma once

#include "platform/appkit/SafeSaveLocation.h"

#include <QString>

// Replaces a package folder as a whole. The new version is built in a hidden folder beside the
// package and put in its place in one step once it is complete (see SafeSaveLocation), so
// whoever looks at the package, and whatever stops the program, finds either the old version or
// the new one, never a mix or nothing. Items of the old version that the new one keeps are
// hard-linked into it (copied where the file system cannot link), so the old version stays whole
// until the exchange. A link to a package is followed: the package it names is replaced, the
// link stays.
//
// One package must not be replaced by two writers at the same time.
class VXPackageReplacement {
public:
    // Makes the folder for the new version beside the package (whose parent must exist); see
    // isReady().
    explicit VXPackageReplacement(const QString &packagePath);

    // Whether the folder for the new version exists; when not, failure() says why.
    bool isReady() const { return m_failure.isEmpty(); }
    QString failure() const { return m_failure; }
    // The folder the new version is written into.
    QString newVersionPath() const { return isReady() ? m_location.writingPath() : QString(); }

    // Puts the old version's top-level item of that name into the new version as it is: a
    // folder with all it holds, a symbolic link as a link. False, with the reason, on failure.
    bool keep(const QString &name, QString *error);

    // Puts the new version in place of the old one, or where nothing was. False, with the
    // reason, when the package was left as it was. Whatever is left over, the old version after
    // success or the new one after a failure, is deleted with this object (a failure there
    // leaves a hidden folder beside the package and is only logged).
    bool commit(QString *error);

private:
    QString m_packagePath;
    platform::appkit::SafeSaveLocation m_location;
    QString m_failure;
};
