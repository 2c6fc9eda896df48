#include "ChooserDoubleClick.h"
#include "DocumentControllerFixture.h"
#include "EveryPhotoShown.h"

#include "application/holders/LMBasicImageholderView.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMDocument.h"

#include "library/effects/LibraryFilters.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/WorkerThreads.h"
#include "platform/gpu/Device.h"

#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace applicationtest;

namespace {

class ClosedDocumentMemoryTest : public DocumentControllerFixture {
protected:
    void SetUp() override
    {
        registerLibraryFilters();
        LMPlaceholderView::registerWithFactory();
        DocumentControllerFixture::SetUp();
        controller->finishLaunching({});
    }
    void TearDown() override
    {
        platform::foundation::Clock::setCurrent(nullptr);
        DocumentControllerFixture::TearDown();
        LMPlaceholderFactory::setImageHolderMaker({});
    }

    // Closes the document by Ctrl+W in its window and lets the close's events settle; from then
    // on the returns of freed memory after the close wait on the test's clock.
    bool closeByKeys(LMDocument &document)
    {
        platform::foundation::Clock::setCurrent(&clock);
        document.window()->activateWindow();
        if (!QTest::qWaitForWindowActive(document.window()))
            return false;
        QTest::keyClick(document.window(), Qt::Key_W, Qt::ControlModifier);
        if (!testsupport::spinEventLoopUntil([this] { return controller->documents().empty(); }))
            return false;
        settleEvents();
        return true;
    }

    // Installed by the test, restored before it goes.
    platform::foundation::ManualClock clock{1000.0};
};

}  // namespace

// A document of photos opened from the chooser and closed by Ctrl+W leaves nothing on the device
// once its work has settled: the main thread's drawing context, whose driver state keeps the
// storage of the pictures it drew and read, goes whole, since no texture of it is in use any more.
TEST_F(ClosedDocumentMemoryTest, ClosingADocumentOfPhotosLetsGoOfTheMainDrawingContext)
{
    LMDocument *document = openFromChooser(*controller, QStringLiteral("Postcard"));
    ASSERT_TRUE(document);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([document] { return everyPhotoShown(*document); }));
    ASSERT_TRUE(platform::gpu::Device::shared() && platform::gpu::Device::shared()->makeCurrent());
    ASSERT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);

    ASSERT_TRUE(closeByKeys(*document));
    clock.advance(2.0 + platform::foundation::WorkerThreads::idleLifetimeMilliseconds() / 1000.0);
    QCoreApplication::processEvents();

    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
}

// The picture shown in a holder whose photo cannot be found is shared by every document: once a
// document that showed it closes by Ctrl+W, its pixels go with the document's once its work has
// settled, rather than minutes later.
TEST_F(ClosedDocumentMemoryTest, ClosingADocumentLetsGoOfTheMissingPhotosPicture)
{
    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("Moved.Quorvanta"));
    ASSERT_TRUE(QDir().mkpath(package));
    const QVariantMap holder{{QStringLiteral("image.name"), QStringLiteral("gone.jpg")},
                             {QStringLiteral("location.x"), 0.5}, {QStringLiteral("location.y"), 0.5},
                             {QStringLiteral("size.width"), 0.5}, {QStringLiteral("size.height"), 0.5}};
    platform::foundation::PropertyList::writeFile(package + QStringLiteral("/Description.plist"),
                                                  QVariantMap{{QStringLiteral("Placeholders"), QVariantList{holder}}},
                                                  platform::foundation::PropertyList::Format::Xml);
    // Handed over as the file manager hands a document to the program.
    ASSERT_TRUE(controller->openDocumentsHandedOver({package}));
    ASSERT_EQ(controller->documents().size(), 1u);
    auto *document = dynamic_cast<LMDocument *>(controller->documents().front().get());
    ASSERT_TRUE(document);
    const VXCachedImage::Pointer empty = LMBasicImageholderView::emptyImage();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([empty] { return empty->holdsMemoryForms(); }))
        << "the holder shows it in place of its photo";

    ASSERT_TRUE(closeByKeys(*document));
    clock.advance(2.0);
    QCoreApplication::processEvents();

    EXPECT_FALSE(empty->holdsMemoryForms());
    EXPECT_FALSE(empty->nsImage().isNull()) << "read again from its copy when next shown";
}
