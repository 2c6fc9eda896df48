/*
 * Turns a name into a file path by testing first the text of the name and then what lies on the
 * disk under it.
 */
#include "library/compositing/PrivateTemporaryFile.h"

#include "library/resources/ResourceNameSafety.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"

#include <QDir>
#include <QFileInfo>

namespace PrivateTemporaryFile {

std::optional<QString> pathFor(const QString &name)
{
    const auto temporary = platform::foundation::PrivateTemporaryDirectory::path();
    if (!temporary || name.isEmpty() || !ResourceNameSafety::isContained(name))
        return std::nullopt;
    const QFileInfo file(QDir(*temporary).filePath(name));
    const QString root = QFileInfo(*temporary).canonicalFilePath();
    // Both paths are compared in canonical form, so a linked folder that leads elsewhere fails the
    // test. The added '/' keeps "/tmp/ab" from matching the root "/tmp/a".
    if (!file.isFile() || file.isSymLink() || root.isEmpty() || !file.canonicalFilePath().startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    return file.filePath();
}

}  // namespace PrivateTemporaryFile
