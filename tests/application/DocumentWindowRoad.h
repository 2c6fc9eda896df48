#pragma once

// The program as it starts, a document opened through File › Open… and worked on in its window by
// the person's own keys, menu choices and drops.
#include "MenuChoice.h"
#include "PanelAnswers.h"
#include "TemplateWindowFixture.h"

#include "application/holders/LMCanvasView.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderView.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/windows/LMThemeController.h"

#include "library/effects/LibraryFilters.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QRandomGenerator>
#include <QTest>

namespace applicationtest {

class DocumentWindowRoad : public TemplateWindowFixture {
protected:
    void SetUp() override
    {
        TemplateWindowFixture::SetUp();
        controller->finishLaunching({});
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return chooserWindow() != nullptr; }));
        settleEvents();
    }

    // A package of one empty image holder centred at the place (canvas fractions, y up) of a 3:2
    // canvas, in the test's folder.
    QString packageWithOneHolder(const QString &name, QPointF centre = QPointF(0.5, 0.5))
    {
        const QVariantMap holder{{QStringLiteral("image.name"), QStringLiteral("NoImage")},
                                 {QStringLiteral("location.x"), centre.x()},
                                 {QStringLiteral("location.y"), centre.y()},
                                 {QStringLiteral("size.width"), 0.3},
                                 {QStringLiteral("size.height"), 0.4}};
        return writePackage(folder.filePath(name),
                            QVariantMap{{QStringLiteral("CanvasSetting"), QVariantMap{{QStringLiteral("aspectRatio"), 1.5}}},
                                        {QStringLiteral("ThemeProtected"), false},
                                        {QStringLiteral("Placeholders"), QVariantList{holder}}});
    }

    // File › Open… in the chooser, the path typed into the open panel; true once a document opened
    // or an error was told.
    bool openByTyping(const QString &packagePath)
    {
        QMainWindow *chooser = chooserWindow();
        EXPECT_TRUE(chooser);
        if (!chooser)
            return false;
        {
            const auto answer = typeIntoNextPanel(packagePath);
            chooseFromMenu(chooser, QStringLiteral("menuFile"), chooser->menuBar()->findChild<QAction *>(QStringLiteral("actionOpen")));
            EXPECT_TRUE(testsupport::spinEventLoopUntil([&] { return answer->answered; })) << "no open panel";
        }
        return testsupport::spinEventLoopUntil([this] { return onlyDocument() != nullptr || !presenter.errors.empty(); });
    }
    // The package opened by openByTyping(), its window shown and active.
    LMDocument *openInWindow(const QString &packagePath)
    {
        if (!openByTyping(packagePath) || !onlyDocument())
            return nullptr;
        LMDocument *document = onlyDocument();
        QWidget *window = document->window();
        window->resize(1100, 720);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        EXPECT_TRUE(testsupport::spinEventLoopUntil([document] { return document->theme()->canvasView() != nullptr; }));
        settleEvents();
        return document;
    }
    static LMPlaceholderView *placedIn(LMDocument *document, std::size_t index)
    {
        const auto &holders = document->theme()->holders();
        return index < holders.size() ? dynamic_cast<LMPlaceholderView *>(holders[index].get()) : nullptr;
    }

    // A key typed into the window, where the keyboard is.
    static void typeKey(LMDocument *document, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == document->window() ? focus : document->window(), key, modifiers);
        settleEvents(3);
    }
    // The canvas's point over the holder's centre.
    static QPoint overHolder(LMPlaceholderView *holder)
    {
        return holder->mapTo(holder->canvas(), holder->rect().center());
    }
    // A click on the holder left of its middle (where its drop badge is not), past the
    // double-click interval.
    static void clickHolder(LMPlaceholderView *holder)
    {
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        EXPECT_TRUE(clickVisible(holder->canvas(), overHolder(holder) - QPoint(holder->width() / 4, 0)));
        settleEvents();
    }
    // The file dropped onto the holder from a file manager; true once the holder shows it.
    static bool dropOnto(LMPlaceholderView *holder, const QString &path)
    {
        const bool taken = applicationtest::dropFile(holder->canvas(), overHolder(holder), path);
        const bool drawn = testsupport::spinEventLoopUntil([holder] { return !holder->renderer().isBusy(); });
        settleEvents();
        return taken && drawn;
    }
    // A photo of noise in the test's folder, large as a camera's photos are against a small limit.
    QString noisePhoto(const QString &name, QSize size = QSize(640, 480))
    {
        QImage photo(size, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, QRandomGenerator::global()->generate() | 0xff000000U);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(photo.save(path, "JPEG", 95));
        return path;
    }
};

}  // namespace applicationtest
