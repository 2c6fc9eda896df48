#pragma once

#include "application/holders/LMCanvasView.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/windows/LMThemeController.h"

#include "library/effects/LibraryFilters.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <memory>

namespace canvastest {

// A shown window filled by a canvas of 1000 x 800 pixels (no margin), with a theme and its undo
// manager; time stands still until a test moves it.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerLibraryFilters();
        platform::foundation::Clock::setCurrent(&clock);
        theme.setUndoManager(&undo);
        window = std::make_unique<QWidget>();
        window->resize(1000, 800);
        canvas = new LMCanvasView(window.get());
        canvas->setTheme(&theme);
        canvas->setUndoEnabled(false);
        canvas->setMargin({0, 0});
        canvas->setAspectRatio(1.25);
        canvas->setUndoEnabled(true);
        window->show();
        pump();
    }
    void TearDown() override
    {
        window.reset();
        platform::foundation::Clock::setCurrent(nullptr);
    }

    // A holder on the canvas, set up without undo steps, its renders finished.
    LMPlaceholderView *addHolder(QPointF position, QSizeF size, int index = 0)
    {
        auto *holder = new LMPlaceholderView(&theme);
        holder->setUndoEnabled(false);
        holder->setPosition(position);
        holder->setSize(size);
        holder->setIndex(index);
        holder->setParent(canvas);
        holder->setUndoEnabled(true);
        holder->show();
        settle(holder);
        return holder;
    }
    // Runs the holder's texture jobs to their end.
    void settle(LMPlaceholderView *holder)
    {
        pump();
        for (int round = 0; round < 10 && holder->renderer().isBusy(); ++round) {
            holder->waitForRender();
            pump();
        }
        pump(1);
    }
    // Shows a picture of the given colour in the holder, over its whole layer.
    static void showPicture(LMPlaceholderView *holder, QImage picture)
    {
        holder->setEffectExtent(QRectF(0, 0, 1, 1));
        holder->setTexture(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        holder->updateLayout();
    }
    void pump(double seconds = 0)
    {
        if (seconds > 0)
            clock.advance(seconds);
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
    }

    platform::foundation::ManualClock clock{1000.0};
    platform::foundation::UndoManager undo;
    LMThemeController theme;
    std::unique_ptr<QWidget> window;
    LMCanvasView *canvas = nullptr;
};

}  // namespace canvastest
