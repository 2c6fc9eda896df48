/*
 * Sets up windows for pages, a bare canvas or a document made from a template, and waits for
 * holder renders before the page goes on. Both waits alternate event handling, which lets due
 * timers and queued work run, with waitForRender() on the views whose renderer is busy. One wait
 * spends a fixed time, the other ends once no view has been busy for a while.
 */
#include "CanvasPages.h"

#include "application/holders/LMBasicImageholderView.h"
#include "application/holders/LMCanvasView.h"
#include "application/scene/LMEnvironment.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/windows/LMDocument.h"
#include "application/windows/LMTemplateWindowController.h"
#include "application/holders/LMTextholderView.h"
#include "application/windows/LMThemeController.h"

#include "library/effects/LibraryFilters.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSplitter>
#include <QThread>
#include <QWidget>

LMCanvasView *canvasPage(QWidget *&window)
{
    window = new QWidget;
    window->resize(960, 640);
    auto *canvas = new LMCanvasView(window);
    canvas->setEnvironment(new LMEnvironment);
    canvas->setAspectRatio(1.5);
    return canvas;
}

void waitForHolderRenders(const std::vector<LMBasicImageholderView *> &holders, int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    // The clock is read only between rounds, so a long waitForRender() can overrun the limit. The
    // whole time is spent even when nothing is busy, as a render may still start.
    while (waited.elapsed() < milliseconds) {
        QCoreApplication::processEvents();
        for (LMBasicImageholderView *holder : holders)
            if (holder->renderer().isBusy())
                holder->waitForRender();
        QThread::msleep(20);
    }
}

void waitForThemeTextures(LMThemeController &theme)
{
    // Collected once, before the wait: a holder added while events are handled is not watched.
    std::vector<LMBasicImageholderView *> views;
    if (theme.canvasView())
        views.push_back(theme.canvasView());
    for (const std::shared_ptr<LMHolder> &holder : theme.holders()) {
        if (auto *view = dynamic_cast<LMBasicImageholderView *>(holder.get()))
            views.push_back(view);
    }
    // A render can start a while after another ends: the holders crop to the screen 0.3 s after
    // their last change. Done once no render has run for twice that.
    QElapsedTimer quiet;
    quiet.start();
    QElapsedTimer overall;
    overall.start();
    // A render waited for until 250 ms restarts the quiet time, so the loop ends at 850 ms at the
    // earliest. The second limit ends the wait when renders keep coming.
    while (quiet.elapsed() < 600 && overall.elapsed() < 10000) {
        QCoreApplication::processEvents();
        for (LMBasicImageholderView *view : views) {
            if (view->renderer().isBusy()) {
                view->waitForRender();
                quiet.restart();
            }
        }
        QThread::msleep(10);
    }
    QCoreApplication::processEvents();
}

std::shared_ptr<LMDocument> templateDocument(const QString &name)
{
    registerLibraryFilters();
    LMPlaceholderView::registerWithFactory();
    LMTextholderView::registerWithFactory();
    QString package;
    // The search does not stop at a match, so the last package of that name wins; without a match
    // the path stays empty.
    for (const QString &path : LMTemplateWindowController::templatePackages())
        if (QFileInfo(path).completeBaseName() == name)
            package = path;
    std::shared_ptr<LMDocument> document = LMDocument::documentWithTemplate(package, nullptr);
    if (!document)
        return nullptr;
    document->makeWindows();
    QWidget *window = document->window();
    window->resize(1100, 720);
    // The two widths add up to the 1100 of the window; a window without a splitter of this name
    // keeps its own layout.
    if (auto *splitter = window->findChild<QSplitter *>(QStringLiteral("splitter")))
        splitter->setSizes({760, 340});
    return document;
}

