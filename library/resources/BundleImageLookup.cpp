/*
 * Turns an image name into a file directly in a bundle's folder and loads it. The loaders hand a
 * path from the lookup functions to one helper, where a missing path becomes a null image. The
 * lookups end in one existence check, which also refuses names that leave the bundle. The screen
 * scale, which an override held for the whole process can replace, decides between plain and "@2x"
 * files. The application image lookup stands apart: it asks the main bundle for its resources and
 * ignores the scale.
 */
#include "library/resources/BundleImageLookup.h"

#include "library/resources/ResourceFolders.h"
#include "library/resources/ResourceNameSafety.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace QVXExtension {

using platform::foundation::Bundle;

namespace {

// Exactly 1.5 neither prefers the "@2x" variant nor allows it as a fallback.
constexpr double highResolutionScale = 1.5;

// Holds the override in a function-local static, so it exists from first use; an empty value means
// the real screen is asked.
std::optional<double> &screenScaleOverride()
{
    static std::optional<double> scale;
    return scale;
}

QImage loaded(const std::optional<QString> &path)
{
    return path ? QImage(*path) : QImage();
}

// The first "~iPad", "~iPhone" and "@2x" removed wherever they stand.
QString withoutVariantMarks(QString stem)
{
    // Each mark is removed once, so "Knob~iPad@2x" becomes "Knob".
    for (const QLatin1String mark : {QLatin1String("~iPad"), QLatin1String("~iPhone"), QLatin1String("@2x")}) {
        const qsizetype at = stem.indexOf(mark);
        if (at >= 0)
            stem.remove(at, mark.size());
    }
    return stem;
}

}  // namespace

double keyWindowScreenScale()
{
    if (screenScaleOverride())
        return *screenScaleOverride();
    // Without a GUI application there is no focus window to ask. The 0 counts as a low scale, so
    // "@2x" files stay available as a fallback.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 0;
    const QWindow *keyWindow = QGuiApplication::focusWindow();
    return keyWindow ? keyWindow->devicePixelRatio() : 0;
}

void setScreenScaleOverride(std::optional<double> scale)
{
    screenScaleOverride() = scale;
}

std::optional<QString> fileExistsAtPath(const Bundle &bundle, const QString &name, const QString &extension)
{
    const QString file = name + QLatin1Char('.') + extension;
    // The check covers name and extension together and comes before the path is built, so a
    // refused name never reaches the file system.
    if (!ResourceNameSafety::isContained(file))
        return std::nullopt;
    const QString path = bundle.path() + QLatin1Char('/') + file;
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

std::optional<QString> imagePath(const Bundle &bundle, const QString &name, const QString &type, bool prefer2X)
{
    if (name.isEmpty())
        return std::nullopt;
    const QString doubleResolution = name + QStringLiteral("@2x");
    if (prefer2X) {
        if (const auto path = fileExistsAtPath(bundle, doubleResolution, type))
            return path;
    }
    if (const auto path = fileExistsAtPath(bundle, name, type))
        return path;
    // With prefer2X the "@2x" file was already tried above. Without it, a scale of 1 or 0 accepts
    // that file as a last resort, while a scale of 2 gives none.
    if (!prefer2X && keyWindowScreenScale() < highResolutionScale)
        return fileExistsAtPath(bundle, doubleResolution, type);
    return std::nullopt;
}

std::optional<QString> imagePath(const Bundle &bundle, const QString &name, bool prefer2X)
{
    for (const QLatin1String type : {QLatin1String("tiff"), QLatin1String("png"), QLatin1String("jpg")}) {
        if (const auto path = imagePath(bundle, name, type, prefer2X))
            return path;
    }
    return std::nullopt;
}

std::optional<QString> pathForImageNamed(const Bundle &bundle, const QString &name)
{
    return imagePath(bundle, name, keyWindowScreenScale() > highResolutionScale);
}

QImage imageNamed(const Bundle &bundle, const QString &name)
{
    return loaded(pathForImageNamed(bundle, name));
}

QImage imageNamed(const Bundle &bundle, const QString &name, bool prefer2X)
{
    return loaded(imagePath(bundle, name, prefer2X));
}

QImage imageNamed(const Bundle &bundle, const QString &name, const QString &type, bool prefer2X)
{
    return loaded(imagePath(bundle, name, type, prefer2X));
}

QImage imageNamed(const Bundle &bundle, const QString &name, const QString &type)
{
    // Passing false means that at a scale of 1.5 or more only the plain file is tried.
    return imageNamed(bundle, name, type, false);
}

std::optional<QString> pathForImageWithPrefix(const Bundle &bundle, const QString &text)
{
    for (const QString &path : bundle.pathsForResources(QStringLiteral("tiff"))) {
        // The first match decides, even if the second lookup then finds nothing. That lookup
        // starts from the bare stem, so the result can be another variant or type than the file
        // matched here: "Knob~iPad.tiff" may lead to "Knob.png".
        if (path.contains(text))
            return pathForImageNamed(bundle, withoutVariantMarks(QFileInfo(path).completeBaseName()));
    }
    return std::nullopt;
}

QImage imageWithPrefix(const Bundle &bundle, const QString &text)
{
    return loaded(pathForImageWithPrefix(bundle, text));
}

QStringList imagePathsInDirectory(const Bundle &bundle, const std::optional<QString> &folder)
{
    if (folder && !ResourceNameSafety::isContained(*folder))
        return {};
    const QDir directory(folder ? bundle.path() + QLatin1Char('/') + *folder : bundle.path());
    const QStringList files = directory.entryList({QStringLiteral("*.tiff")}, QDir::Files, QDir::Name);
    QStringList paths;
    for (const QString &file : files) {
        const QString stem = QFileInfo(file).completeBaseName();
        const QString plain = withoutVariantMarks(stem);
        if (plain != stem && files.contains(plain + QStringLiteral(".tiff")))
            continue;
        paths.append(directory.filePath(file));
    }
    return paths;
}

QImage applicationImageNamed(const QString &name)
{
    if (name.isEmpty() || !ResourceNameSafety::isContained(name))
        return QImage();
    const Bundle &bundle = Bundle::main();
    // A name with a known image suffix is tried as it stands first. If that finds no resource, the
    // loop below still appends each type to the whole name.
    if (imageTypes().contains(QFileInfo(name).suffix())) {
        if (const auto path = bundle.pathForResource(name))
            return QImage(*path);
    }
    for (const QString &type : imageTypes()) {
        if (const auto path = bundle.pathForResource(name, type))
            return QImage(*path);
    }
    return QImage();
}

}  // namespace QVXExtension
