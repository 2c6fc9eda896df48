/*
 * Finds a picture in a bundle's folder by the type and index held in a name, decodes it and reads
 * numbers from the options of the file found. find() reduces the name to a prefix, searches with
 * that, and takes everything it reports from the path found rather than from the name asked for.
 * Its result can go straight to reportProblems(), which tells a missing picture from one whose
 * options do not fit.
 */
#include "library/compositing/NamedResourcePicture.h"

#include "library/resources/ResourceFolders.h"
#include "library/resources/ResourceIdentifier.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/ImageFile.h"

#include <cmath>

QString NamedResourcePicture::identifierPrefix(const QString &name)
{
    VXResourceInfo info = QVXExtension::resourceInfo(name);
    bool isIndex = false;
    const quint64 index = info.name.toULongLong(&isIndex);
    // With "QVX-F#012" the parsed name is "012" and the index notFound, so the index becomes 12.
    // Names such as "12" or "0123", and names with options, keep notFound.
    if (info.type && info.index == VXResourceInfo::notFound && info.name.size() == 3 && isIndex && !info.options)
        info.index = index;
    return QVXExtension::resourceIDForType(info.type, info.index);
}

std::optional<NamedResourcePicture> NamedResourcePicture::find(const platform::foundation::Bundle &bundle, const QString &folder,
                                                               const QString &name, const std::optional<QString> &avoiding,
                                                               int numberCount)
{
    const QString prefix = identifierPrefix(name);
    if (prefix.isEmpty())
        return std::nullopt;
    const auto path = QVXExtension::pathForImageResourceWithPrefix(bundle, prefix, folder, avoiding);
    if (!path)
        return std::nullopt;
    NamedResourcePicture found;
    found.path = *path;
    const VXResourceInfo info = QVXExtension::resourceInfo(*path);
    found.canonicalName = info.type ? QVXExtension::resourceIDNameFor(info) : name;
    found.parts = info.options ? info.options->split(QLatin1Char('-')) : QStringList();
    // "100-120-800-600" gives four parts, so numbers are read only for a numberCount of 4; with
    // any other count they stay unset while the parts remain for the message. A count of 0 and no
    // options gives an empty list, not an unset one.
    if (found.parts.size() == numberCount) {
        QList<double> numbers;
        for (const QString &part : found.parts) {
            bool isNumber = false;
            const double number = part.toDouble(&isNumber);
            if (!isNumber || !std::isfinite(number))
                break;
            numbers.append(number);
        }
        if (numbers.size() == numberCount)
            found.numbers = numbers;
    }
    found.image = platform::imaging::Image::fromBitmap(platform::imaging::ImageFile::decode(*path));
    if (found.image.isNull())
        return std::nullopt;
    return found;
}

void NamedResourcePicture::reportProblems(const std::optional<NamedResourcePicture> &found, const QString &name,
                                          const QString &componentsError, const QString &notFoundWarning)
{
    // A picture with unfit options logs the error alone; a missing one logs the error with a count
    // of 0 and then the warning.
    if (!found || !found->numbers) {
        const QStringList parts = found ? found->parts : QStringList();
        platform::foundation::Log::error(
            componentsError.arg(found ? found->canonicalName : name, QString::number(parts.size()), parts.join(QStringLiteral(", "))));
    }
    if (!found)
        platform::foundation::Log::warning(notFoundWarning.arg(name));
}
