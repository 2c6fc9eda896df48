#pragma once

#include <QString>
#include <QStringList>

namespace QVXExtension {

// The full paths of the folder's items whose name without its extension is exactly the name, in
// listing order; empty for an unreadable folder. The name is only compared, never joined.
QStringList filesWithName(const QString &name, const QString &folder);

}  // namespace QVXExtension
