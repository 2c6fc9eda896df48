#include "application/package/LMImageFileCheck.h"

#include "library/foundation/VXAlert.h"

#include "platform/imaging/ImageFile.h"

#include <QFileInfo>
#include <QImageReader>

namespace LMImageFileCheck {

namespace {

// Enough to find a damaged or short file: a JPEG is decoded at its smallest scale.
const QSize probeSize(64, 64);

}  // namespace

std::optional<QString> problem(const QString &path)
{
    using platform::imaging::ImageFile;
    const QFileInfo file(path);
    if (!file.exists())
        return VXLocalizedControlString(QStringLiteral("The file does not exist any more."));
    // A named pipe, a device or a socket would stop or never end a reader.
    if (!file.isFile() && !file.isDir())
        return VXLocalizedControlString(QStringLiteral("It is no file but a named pipe, a device or a socket."));
    if (file.isDir())
        return VXLocalizedControlString(QStringLiteral("It is a folder, not a picture."));
    if (!file.isReadable())
        return VXLocalizedControlString(QStringLiteral("You are not allowed to read it."));
    if (file.size() == 0)
        return VXLocalizedControlString(QStringLiteral("The file is empty."));
    if (ImageFile::isPdf(path)) {
        if (!ImageFile::pdfPageSize(path))
            return VXLocalizedControlString(QStringLiteral("The PDF document is damaged."));
        return std::nullopt;
    }
    if (!ImageFile::decode(path, ImageFile::Orientation::Keep, probeSize).isNull())
        return std::nullopt;
    // The content, not the name's extension, tells whether the file holds a known kind of picture.
    if (QImageReader(path).format().isEmpty())
        return VXLocalizedControlString(QStringLiteral("It is not a picture in a format Quorvanta can read."));
    return VXLocalizedControlString(QStringLiteral("The picture in it is damaged or cut short."));
}

bool isReadableOrAlert(const QString &path, QWidget *window)
{
    const std::optional<QString> reason = problem(path);
    if (!reason)
        return true;
    const QString message = VXLocalizedControlString(QStringLiteral("The file \"%@\" cannot be read.")).replace(QStringLiteral("%@"), QFileInfo(path).fileName());
    VXRunAlert(message, *reason, window);
    return false;
}

}  // namespace LMImageFileCheck
