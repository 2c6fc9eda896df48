#pragma once

#include "application/windows/LMDocument.h"
#include "tests/application/EveryPhotoShown.h"

#include "platform/foundation/PropertyList.h"

#include "DocumentSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QVariantMap>

namespace benchsession {

// The package of a person's session: a 48- and a 24-megapixel camera photo in two holders on a
// canvas of ratio 1.5, the large one framed and shadowed.
inline QString writeSessionPackage(const QString &folder)
{
    const QString package = folder + QStringLiteral("/Session.Quorvanta");
    QDir().mkpath(package);
    writePhoto(package + QStringLiteral("/large.jpg"), QSize(8000, 6000), Qt::darkCyan);
    writePhoto(package + QStringLiteral("/medium.jpg"), QSize(6000, 4000), Qt::darkRed);
    const QVariantList effects{QVariantMap{{QStringLiteral("name"), QStringLiteral("VXTexturedFrame")}},
                               QVariantMap{{QStringLiteral("name"), QStringLiteral("VXSimpleShadow")}}};
    const QVariantList placeholders{
        QVariantMap{{QStringLiteral("image.name"), QStringLiteral("large.jpg")}, {QStringLiteral("location.x"), 0.35},
                    {QStringLiteral("location.y"), 0.5}, {QStringLiteral("size.width"), 0.5},
                    {QStringLiteral("size.height"), 0.6}, {QStringLiteral("effects"), effects}},
        QVariantMap{{QStringLiteral("image.name"), QStringLiteral("medium.jpg")}, {QStringLiteral("location.x"), 0.7},
                    {QStringLiteral("location.y"), 0.45}, {QStringLiteral("size.width"), 0.4},
                    {QStringLiteral("size.height"), 0.4}}};
    platform::foundation::PropertyList::writeFile(
        package + QStringLiteral("/Description.plist"),
        QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                    {QStringLiteral("Placeholders"), placeholders}},
        platform::foundation::PropertyList::Format::Xml);
    return package;
}

// Waits (five minutes at most) until every holder shows its final picture.
inline bool settleUntilShown(LMDocument &document)
{
    QElapsedTimer waited;
    waited.start();
    while (!applicationtest::everyPhotoShown(document) && waited.elapsed() < 300000)
        settle(20);
    settle(200);
    return applicationtest::everyPhotoShown(document);
}

}  // namespace benchsession
