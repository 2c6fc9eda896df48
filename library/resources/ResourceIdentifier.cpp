/*
 * Splits resource file names into type, index, name and options, and builds identifiers from those
 * pieces. resourceInfo() does the parsing, and the functions taking a file name pass its result to
 * the two builders. Parsing works from left to right, each recognised piece being cut off before
 * the next is looked for.
 */
#include "library/resources/ResourceIdentifier.h"

#include "library/resources/LeadingNumber.h"
#include "library/resources/ResourceFolders.h"

namespace QVXExtension {

namespace {

constexpr qsizetype typeLength = 5;
constexpr qsizetype indexLength = 3;

// Drops folders, trailing slashes and the last extension. A dot in first place starts a hidden
// file's name and is not taken for an extension.
QString stemOfLastComponent(const QString &path)
{
    QString name = path;
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// A suffix counts only when it ends the name and does not occur earlier in it.
QString withoutDeviceSuffix(const QString &name)
{
    for (const QLatin1String suffix : {QLatin1String("-iPhone"), QLatin1String("-iPad"), QLatin1String("@2x")}) {
        if (name.size() >= suffix.size() && name.indexOf(suffix) == name.size() - suffix.size())
            return name.chopped(suffix.size());
    }
    return name;
}

}  // namespace

VXResourceInfo resourceInfo(const QString &fileName)
{
    VXResourceInfo info;
    QString rest = withoutDeviceSuffix(stemOfLastComponent(fileName));
    // Pieces are recognised by where the first "#" stands. "QVX-B#005#Sunset" has it at 5, giving
    // the type; "005#Sunset" has it at 3, giving index 5; "Sunset" is left as the name.
    if (rest.indexOf(QLatin1Char('#')) == typeLength) {
        info.type = rest.left(typeLength);
        rest = rest.mid(typeLength + 1);
    }
    // Only the position is tested, not whether the three characters are digits. The "#" behind the
    // index is required, so "QVX-B#005" alone gives the name "005" and no index.
    if (rest.indexOf(QLatin1Char('#')) == indexLength) {
        info.index = quint64(LeadingNumber::leadingInteger(QStringView(rest).left(indexLength)));
        rest = rest.mid(indexLength + 1);
    }
    const qsizetype optionsMark = rest.indexOf(QLatin1Char('#'));
    if (optionsMark >= 0) {
        // Everything behind the first remaining "#" belongs to the options, further "#" signs
        // included.
        info.options = rest.mid(optionsMark + 1);
        rest.truncate(optionsMark);
    }
    info.name = rest;
    return info;
}

QString resourceID(const QString &fileName)
{
    const VXResourceInfo info = resourceInfo(fileName);
    return resourceIDForType(info.type, info.index);
}

QString fileprefix(const QString &fileName)
{
    return resourceID(fileName);
}

QString resourceIDName(const QString &fileName)
{
    return resourceIDNameFor(resourceInfo(fileName));
}

std::optional<QString> resourcePath(const QString &typeTag)
{
    return directoryForResourceType(typeTag);
}

QString resourceIDForType(const std::optional<QString> &type, quint64 index)
{
    QString identifier = type.value_or(QString());
    // Three digits is a minimum width: 5 is written "#005" and 1234 is written "#1234".
    if (index != VXResourceInfo::notFound)
        identifier += QLatin1Char('#') + QStringLiteral("%1").arg(index, indexLength, 10, QLatin1Char('0'));
    return identifier;
}

QString resourceIDNameFor(const VXResourceInfo &info)
{
    const QString identifier = resourceIDForType(info.type, info.index);
    // The separator is written only behind a non-empty identifier, so a plain name does not gain a
    // leading "#".
    return identifier.isEmpty() ? info.name : identifier + QLatin1Char('#') + info.name;
}

}  // namespace QVXExtension
