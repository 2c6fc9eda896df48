#pragma once

#include "ApplicationFixtures.h"

#include <QColor>
#include <QImage>

#include <cstdlib>

namespace applicationtest {

// Packages saved again and again, each save a new generation: every holder's description names
// its generation, and its photo has that generation's colour, so that a package mixing two saves
// shows.

// The colour a generation's photos are filled with, one channel per step.
inline QColor colorOfGeneration(int generation)
{
    return QColor::fromRgb((generation * 40) % 256, (generation * 90) % 256, 255 - (generation * 25) % 256);
}

// The package is whole: its description reads, and every photo it names is there, reads, and
// has the colour of the description's generation.
inline ::testing::AssertionResult isWhole(const QString &package)
{
    const QVariantMap description = readPackageDescription(package);
    const QVariantList holders = description.value(QStringLiteral("Placeholders")).toList();
    if (holders.isEmpty())
        return ::testing::AssertionFailure() << "no readable description with holders";
    for (const QVariant &holder : holders) {
        const QVariantMap settings = holder.toMap();
        const QString name = settings.value(QStringLiteral("image.name")).toString();
        const QImage photo(package + QLatin1Char('/') + name);
        if (photo.isNull())
            return ::testing::AssertionFailure() << "the photo " << name.toStdString() << " is missing or broken";
        const QColor expected = colorOfGeneration(settings.value(QStringLiteral("generation")).toInt());
        const QColor found = photo.pixelColor(4, 4);
        if (std::abs(found.red() - expected.red()) > 24 || std::abs(found.blue() - expected.blue()) > 24)
            return ::testing::AssertionFailure() << "the photo " << name.toStdString() << " belongs to another version";
    }
    if (QImage(package + QStringLiteral("/QuickLook/Preview.jpg")).isNull())
        return ::testing::AssertionFailure() << "the preview is missing or broken";
    return ::testing::AssertionSuccess();
}

// Makes the theme's holders those of a generation: `count` fixture image holders with photos of
// its colour.
inline void makeGeneration(LMThemeController &theme, int generation, int count, const QString &bundle)
{
    while (!theme.holders().empty())
        theme.placeholderShouldDelete(theme.holders().front().get());
    for (int photo = 0; photo < count; ++photo) {
        QVariantMap settings = imageHolder(theme.imageNameFor(QStringLiteral("photo.png")));
        settings.insert(QStringLiteral("generation"), generation);
        fixture(theme.addPlaceHolderWithSettings(settings, bundle)).color = colorOfGeneration(generation);
    }
}

}  // namespace applicationtest
