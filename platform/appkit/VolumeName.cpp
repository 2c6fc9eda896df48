#include "platform/appkit/VolumeName.h"

#include "platform/appkit/DocumentPresenter.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace platform::appkit {

QString volumeName(const QStorageInfo &volume)
{
    if (!volume.name().isEmpty())
        return volume.name();
    if (volume.isRoot())
        return DocumentPresenter::localized(QStringLiteral("the system disk"));
    return QFileInfo(volume.rootPath()).fileName();
}

}  // namespace platform::appkit
