#pragma once

#include <QString>

namespace ResourceNameSafety {

// Whether a name taken from a document may be joined to a resource folder: it must stay inside
// that folder, so an absolute path or a ".." component is refused with a warning line.
bool isContained(const QString &name);

}  // namespace ResourceNameSafety
