#include "library/foundation/VXFontLoader.h"

#include "library/resources/LocalizedText.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QFileInfo>
#include <QFontDatabase>

#include <atomic>

using platform::foundation::Bundle;
using platform::foundation::Log;

namespace {

std::atomic_bool fontsLoaded = false;

// The bundle's resource of that name, a file of that name in the bundle's folder, or the
// entry itself as a path; none when no such file exists.
std::optional<QString> fontLocation(const QString &entry, const Bundle &bundle)
{
    if (entry.isEmpty())
        return std::nullopt;
    const QFileInfo info(entry);
    if (!entry.contains(QLatin1Char('/'))) {
        const QString name = info.suffix().isEmpty() ? entry : entry.chopped(info.suffix().size() + 1);
        if (std::optional<QString> resource = bundle.pathForResource(name, info.suffix()))
            return resource;
    }
    const QString inBundleFolder = bundle.path() + QLatin1Char('/') + entry;
    if (QFileInfo(inBundleFolder).isFile())
        return inBundleFolder;
    if (info.isFile())
        return entry;
    return std::nullopt;
}

}  // namespace

void VXFontLoader::loadFontsBundle()
{
    loadFontsBundle(Bundle::main());
}

void VXFontLoader::loadFontsBundle(const Bundle &bundle)
{
    if (fontsLoaded.exchange(true))
        return;
    const std::optional<QString> fontsPath = bundle.pathForResource(QStringLiteral("Fonts"), QStringLiteral("bundle"));
    if (!fontsPath)
        return;
    const Bundle fonts(*fontsPath);
    // OpenType files with PostScript outlines ("otf") are read by the same font manager.
    const QStringList files = fonts.pathsForResources(QStringLiteral("ttf")) + fonts.pathsForResources(QStringLiteral("otf"));
    if (std::optional<Tessarine::VXError> error = loadLocalFonts(files, fonts))
        Log::warning(QStringLiteral("Problems during loading Fonts!\n") + error->message());
}

std::optional<Tessarine::VXError> VXFontLoader::loadLocalFonts(const QStringList &fonts, const Bundle &bundle)
{
    QString problems;
    for (const QString &entry : fonts) {
        const std::optional<QString> location = fontLocation(entry, bundle);
        if (!location) {
            problems += QStringLiteral("%1: %2\n").arg(QVXExtension::localized(QStringLiteral("File missing")), entry);
            continue;
        }
        if (QFontDatabase::addApplicationFont(*location) < 0) {
            Log::error(QStringLiteral("the fonts of %1 could not be registered").arg(*location));
            problems += QStringLiteral("%1: %2\n").arg(QVXExtension::localized(QStringLiteral("File loading problem")), entry);
        }
    }
    if (problems.isEmpty())
        return std::nullopt;
    return Tessarine::VXError::generic(problems);
}

QString VXFontLoader::familyName(const QString &family)
{
    const qsizetype bracket = family.lastIndexOf(QStringLiteral(" ["));
    return bracket > 0 && family.endsWith(QLatin1Char(']')) ? family.left(bracket) : family;
}
