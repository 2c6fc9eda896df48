/*
 * Builds the message shown for a failed read or write from the error code, the file's name and
 * either the encoding's name or the system's reason.
 */
#include "library/subtitles/TextFileError.h"

#include "library/subtitles/VXEncoding.h"

#include <QFileInfo>

QString TextFileError::description() const
{
    const QString name = QFileInfo(path).fileName();
    switch (code) {
    case readNoSuchFile:
        return QStringLiteral("The file '%1' couldn't be opened because there is no such file.").arg(name);
    case readInapplicableStringEncoding:
        // Both values go into one arg call, so a file name that itself contains "%2" is not filled
        // in again.
        return QStringLiteral("The file '%1' couldn't be opened using the text encoding '%2'.")
            .arg(name, VXEncoding::nameForEncoding(encoding));
    case writeInapplicableStringEncoding:
        return QStringLiteral("The file '%1' couldn't be saved using the text encoding '%2'.")
            .arg(name, VXEncoding::nameForEncoding(encoding));
    case writeUnknown:
        return QStringLiteral("The file '%1' couldn't be saved (%2).").arg(name, reason);
    default:
        return QStringLiteral("The file '%1' couldn't be opened (%2).").arg(name, reason);
    }
}
