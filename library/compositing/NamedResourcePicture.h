#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/imaging/Image.h"

#include <QList>
#include <QString>

#include <optional>

// A picture of a resource folder found by resource identifier ("QVX-F#012", with or without its
// name and options), with the numbers its options part carries ("100-120-800-600").
struct NamedResourcePicture {
    QString path;
    // Type, index and name of the file found, without options; the name given when it has no type.
    QString canonicalName;
    platform::imaging::Image image;
    // The options' numbers when there are exactly the count asked for and all are numbers.
    std::optional<QList<double>> numbers;
    // The options' parts as found, for messages.
    QStringList parts;

    // "TYPE#NNN" of a resource name, also of one that holds only the type and index ("QVX-F#012",
    // which the general parser reads as a name "012"); empty when the name has neither.
    static QString identifierPrefix(const QString &name);

    // The first image in the folder whose path holds the name's "TYPE#NNN" and not the avoided
    // text; none when there is none or it cannot be read.
    static std::optional<NamedResourcePicture> find(const platform::foundation::Bundle &bundle, const QString &folder,
                                                    const QString &name, const std::optional<QString> &avoiding,
                                                    int numberCount);
    // Logs the wrong number of option parts (none when nothing was found) with the first message
    // ("%1" the name, "%2" the count, "%3" the parts) and a missing picture with the second.
    static void reportProblems(const std::optional<NamedResourcePicture> &found, const QString &name,
                               const QString &componentsError, const QString &notFoundWarning);
};
