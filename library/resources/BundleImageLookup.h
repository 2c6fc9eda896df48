#pragma once

#include "platform/foundation/Bundle.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

// Images found by name directly in a bundle's folder, preferring the double-resolution variant
// ("name@2x.png") on screens scaled above 1.5. Names come from documents and interface files:
// one that would leave the bundle is refused with a warning.
namespace QVXExtension {

// The scale of the key window's screen; 0 when there is no key window.
double keyWindowScreenScale();
// Replaces the screen's scale (for headless runs); none restores the screen's.
void setScreenScaleOverride(std::optional<double> scale);

// bundle/name.extension when a file is there.
std::optional<QString> fileExistsAtPath(const platform::foundation::Bundle &bundle, const QString &name,
                                         const QString &extension);
// With prefer2X the "@2x" file first, then the plain one; without it the plain file, then the
// "@2x" file only on a screen scaled below 1.5. None for an empty name.
std::optional<QString> imagePath(const platform::foundation::Bundle &bundle, const QString &name,
                                 const QString &type, bool prefer2X);
// imagePath() with "tiff", then "png", then "jpg".
std::optional<QString> imagePath(const platform::foundation::Bundle &bundle, const QString &name, bool prefer2X);
// imagePath() preferring "@2x" on a screen scaled above 1.5.
std::optional<QString> pathForImageNamed(const platform::foundation::Bundle &bundle, const QString &name);

// The images of the paths above; a null image when there is no path.
QImage imageNamed(const platform::foundation::Bundle &bundle, const QString &name);
QImage imageNamed(const platform::foundation::Bundle &bundle, const QString &name, bool prefer2X);
QImage imageNamed(const platform::foundation::Bundle &bundle, const QString &name, const QString &type,
                  bool prefer2X);
QImage imageNamed(const platform::foundation::Bundle &bundle, const QString &name, const QString &type);
// A text literal would pick the bool overload; name the type as a QString.
QImage imageNamed(const platform::foundation::Bundle &bundle, const QString &name, const char *type) = delete;

// The first top-level "tiff" resource whose path contains the text, found again by its stem
// without "~iPad", "~iPhone" and "@2x" through pathForImageNamed().
std::optional<QString> pathForImageWithPrefix(const platform::foundation::Bundle &bundle, const QString &text);
QImage imageWithPrefix(const platform::foundation::Bundle &bundle, const QString &text);

// The "tiff" files of bundle/folder (the bundle itself when none), one per image: a device or
// resolution variant of another file of the folder is left out. Sorted by name.
QStringList imagePathsInDirectory(const platform::foundation::Bundle &bundle, const std::optional<QString> &folder);

// An image of the application found by name, as named images are: "NoiseFull.png" as it stands,
// "NoiseFull" with each image type, in the main bundle. A null image when there is none.
QImage applicationImageNamed(const QString &name);

}  // namespace QVXExtension
