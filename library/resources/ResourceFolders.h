#pragma once

#include "platform/foundation/Bundle.h"

#include <QString>
#include <QStringList>

#include <optional>

// Image resources live in one folder per resource type ("QVX-B" in "Backgrounds"), in the
// application's bundle and in frame bundles, and are found by resource identifier prefix.
namespace QVXExtension {

// The image types in search order: "tiff", "png", "jpg", "pdf" (compared case-sensitively).
const QStringList &imageTypes();

// The folder of a type tag; none for a tag without a row.
std::optional<QString> directoryForResourceType(const QString &typeTag);
// Adds or replaces the row of a type tag.
void registerResourceDirectory(const QString &folder, const QString &typeTag);

// The first image in base/folder whose stem begins with the prefix and does not end with the
// avoided suffix (a stem shorter than the suffix passes), in listing order. When none qualifies,
// the search goes on in the base that a "Base.lnk" link inside base points to (a relative
// target counts from base), link by link. Listing and link errors are logged and give none.
std::optional<QString> URLForImageResourceIn(const QString &base, const std::optional<QString> &prefix,
                                             const QString &folder, const std::optional<QString> &avoiding);

// The first path of the folder's image resources, by image type, that contains the text and not
// the avoided text; no link is followed.
std::optional<QString> pathForImageResourceWithPrefix(const platform::foundation::Bundle &bundle, const QString &text,
                                                      const QString &folder,
                                                      const std::optional<QString> &avoiding);
// Every image resource of the folder whose path does not contain the avoided text, by image type
// and then by name; a resource present in two types is listed twice.
QStringList pathsForImageResourcesAvoding(const platform::foundation::Bundle &bundle,
                                          const std::optional<QString> &avoiding, const QString &folder);
// The same selection as resource ID names ("QVX-B#005#Sunset").
QStringList resourceIDNamesForImageResourcesAvoding(const platform::foundation::Bundle &bundle,
                                                    const std::optional<QString> &avoiding, const QString &folder);

// The bundle of the application's graphics: the one stored at start-up, else the first ".app"
// folder above the main bundle, else the main bundle; found once and kept.
platform::foundation::Bundle &graphicsBundle();
// Stores the graphics bundle; the caller keeps it alive for the life of the process.
void setGraphicsBundle(platform::foundation::Bundle *bundle);

}  // namespace QVXExtension
