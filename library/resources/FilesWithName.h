#pragma once

#include <QString>
#include <QStringList>

namespace QVXExtension {

// The full paths of the folder's regular files (or links to them) whose name without its
// extension is exactly the name, in listing order; empty for an unreadable folder. The name is
// only compared, never joined. Folders, devices, named pipes and sockets are left out: a reader
// of what is listed would block on a pipe or never end on a device.
QStringList filesWithName(const QString &name, const QString &folder);

}  // namespace QVXExtension
