#pragma once

#include <QString>
#include <QStringList>

// Brings the extra resource files a package lists under "Resources" (effect images such as the
// person's own frames) into the program's private temporary folder, where the effects find them
// and from where the next save copies them into the package again.
//
// Only what the package holds is copied: an entry that is absolute or climbs with "..", or whose
// file in the package's "Resources" folder is no regular file inside the package (a link leading
// elsewhere, a device, a folder), is refused with a warning line. Copies never leave the private
// folder and are deleted when the program quits.
namespace LMExtraResources {

// Copies each entry not yet present; answers the entries that are present afterwards.
QStringList copyIntoTemporaryFolder(const QString &packagePath, const QStringList &entries);

}  // namespace LMExtraResources
