#pragma once

#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderView.h"
#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "tests/application/EveryPhotoShown.h"

#include "library/effects/LibraryFilters.h"
#include "platform/foundation/FreedMemory.h"
#include "platform/foundation/PropertyList.h"
#include "platform/gpu/Device.h"

#include "DocumentSession.h"
#include "OffscreenApplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QVariantMap>

#include <memory>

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

// The program as a person starts it, under the benchmark's name: the allocator bounded as the
// program bounds it before anything else runs, the filters and the holders' views registered,
// the image engine's device opening in the background.
inline void startProgram(const char *name)
{
    platform::foundation::boundAllocatorArenas();
    benchapplication::offscreenApplication(name);
    registerLibraryFilters();
    LMPlaceholderView::registerWithFactory();
    LMTextholderView::registerWithFactory();
    platform::gpu::Device::openInBackground();
}

// The document controller as the program launches it.
inline void launch(LMDocumentController &controller)
{
    controller.awakeFromNib();
    controller.finishLaunching({});
}

// Opens the package as a person opens one and waits until every holder shows its final picture;
// null where it did not open or did not settle.
inline std::shared_ptr<LMDocument> openUntilShown(LMDocumentController &controller, const QString &package)
{
    platform::appkit::DocumentError error;
    auto document = std::dynamic_pointer_cast<LMDocument>(controller.openDocumentWithContentsOfLocation(package, true, &error));
    return document && settleUntilShown(*document) ? document : nullptr;
}

}  // namespace benchsession
