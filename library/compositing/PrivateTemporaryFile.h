#pragma once

#include <QString>

#include <optional>

// Names of pictures the program itself put into its private temporary folder (a user's custom
// mask or texture) arrive from documents and the pasteboard, so they are resolved with care.
namespace PrivateTemporaryFile {

// The path of the regular file the name refers to inside the private temporary folder; none for a
// name that is empty, absolute, climbs out with "..", is a link or names nothing there.
std::optional<QString> pathFor(const QString &name);

}  // namespace PrivateTemporaryFile
