#pragma once

#include "library/effects/LibraryFilters.h"

#include "platform/foundation/Clock.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

// Frames packages and clocks for the frame tests.
namespace frameparts {

// A picture of the size at the package's relative path, filled with one colour; the path.
inline QString writePart(const QDir &package, const QString &relativePath, int size = 8,
                         const QColor &colour = Qt::white)
{
    const QString path = package.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    picture.save(path);
    return path;
}

// Library filters registered and timers run on a manual clock that advance() moves.
class ClockedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerLibraryFilters(); }
    void SetUp() override { platform::foundation::Clock::setCurrent(&clock); }
    void TearDown() override { platform::foundation::Clock::setCurrent(nullptr); }
    void advance(double seconds)
    {
        clock.advance(seconds);
        QCoreApplication::processEvents();
    }

    platform::foundation::ManualClock clock{100.0};
};

}  // namespace frameparts
