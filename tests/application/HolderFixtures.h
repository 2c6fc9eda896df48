#pragma once

#include "application/holders/LMBasicImageholderView.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/windows/LMThemeController.h"

#include "library/effects/LibraryFilters.h"
#include "library/effects/VXEffectsCatalog.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UndoManager.h"
#include "platform/imaging/Context.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

namespace holdertest {

// Fixtures of the image readers' tests, shared rather than copied.
inline QString imagingData(const QString &name)
{
    return testsupport::testDataPath(QStringLiteral("../../platform/imaging/data/") + name);
}

// The image rendered over its extent.
inline QImage rendered(const platform::imaging::Image &image)
{
    return platform::imaging::Context().render(image, image.extent());
}

// A new effect of the catalogue's by its name.
inline std::unique_ptr<VXEffect> effectNamed(const QString &name)
{
    return VXEffectsCatalog::effectForSettings({{QStringLiteral("name"), name}});
}

// A picture file of one colour, optionally half transparent.
inline QString writePicture(const QString &path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(path);
    return path;
}

// An application background that exists while the object lives.
struct TemporaryBackground {
    TemporaryBackground()
    {
        name = QStringLiteral("Backgrounds/QVX-B#999#HolderTest%1.png").arg(QCoreApplication::applicationPid());
        path = platform::foundation::Bundle::main().path() + QLatin1Char('/') + name;
        writePicture(path, QSize(40, 30), Qt::darkGreen);
    }
    ~TemporaryBackground() { QFile::remove(path); }
    QString name;
    QString path;
};

// A theme with an undo manager, a package folder and a holder of it; time stands still until a
// test moves it.
class HolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerLibraryFilters();
        platform::foundation::Clock::setCurrent(&clock);
        theme.setUndoManager(&undo);
        ASSERT_TRUE(package.isValid());
        holder = makeHolder();
    }
    void TearDown() override
    {
        holder.reset();
        window.reset();
        platform::foundation::Clock::setCurrent(nullptr);
    }

    std::unique_ptr<LMBasicImageholderView> makeHolder()
    {
        auto made = std::make_unique<LMBasicImageholderView>(&theme);
        made->setBundle(package.path());
        return made;
    }
    QString inPackage(const QString &name) const { return package.path() + QLatin1Char('/') + name; }

    // Puts the holder into a shown window, with a canvas, so that it crops and runs its chain.
    void showHolder(QSize area = QSize(120, 80), QSizeF canvas = QSizeF(1200, 800))
    {
        if (!window) {
            window = std::make_unique<QWidget>();
            window->resize(400, 300);
            window->show();
        }
        holder->setCanvasSize(canvas);
        holder->setParent(window.get());
        holder->resize(area);
        holder->show();
        pump();
    }
    // Lets timers due on the clock and queued work run.
    void pump(double seconds = 0)
    {
        if (seconds > 0)
            clock.advance(seconds);
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
    }
    // Runs the texture job in flight and its completion.
    void finishRenders()
    {
        for (int round = 0; round < 10 && holder->renderer().isBusy(); ++round) {
            holder->waitForRender();
            pump();
        }
    }

    platform::foundation::ManualClock clock{1000.0};
    platform::foundation::UndoManager undo;
    LMThemeController theme;
    QTemporaryDir package;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<LMBasicImageholderView> holder;
};

}  // namespace holdertest
