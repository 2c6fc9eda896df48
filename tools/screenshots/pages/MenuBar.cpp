// The menu bar of a document window with one menu open at a time: the window's own bar and the
// open menu as the program shows it (validated for the window's document, a text holder
// selected), the menu drawn under its title.
#include "application/LMDocument.h"
#include "application/LMPlaceholderView.h"
#include "application/LMTextholderView.h"
#include "application/LMThemeController.h"

#include "platform/appkit/DocumentController.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace {

QWidget *windowWithMenuOpen(const QString &menuName)
{
    LMPlaceholderView::registerWithFactory();
    LMTextholderView::registerWithFactory();
    std::shared_ptr<LMDocument> document = LMDocument::documentWithTemplate(LMThemeController::blankWidescreenTemplate(), nullptr);
    if (!document)
        return nullptr;
    LMThemeController &theme = *document->theme();
    theme.addPlaceHolderWithSettings({{QStringLiteral("text"), QStringLiteral("Summer")}}, theme.loadBundle());
    // The menus ask the window's document before they open.
    platform::appkit::DocumentController::shared().addDocument(document);
    document->makeWindows();
    auto *window = qobject_cast<QMainWindow *>(document->window());
    auto *menu = window ? window->menuBar()->findChild<QMenu *>(menuName) : nullptr;
    if (!menu)
        return nullptr;
    window->resize(900, 560);
    theme.selectPlaceholder(theme.holders().back().get());
    window->show();
    QApplication::processEvents();
    QMenuBar *bar = window->menuBar();
    const QRect title = bar->actionGeometry(menu->menuAction());
    bar->setActiveAction(menu->menuAction());
    QApplication::processEvents();
    const QPixmap shownMenu = menu->grab();
    menu->close();
    QPixmap picture = window->grab();
    {
        QPainter painter(&picture);
        const QPoint corner = bar->mapTo(window, title.bottomLeft() + QPoint(0, 1));
        painter.drawPixmap(corner, shownMenu);
    }
    auto *page = new QLabel;
    page->setPixmap(picture);
    page->resize(picture.size() / picture.devicePixelRatio());
    window->close();
    platform::appkit::DocumentController::shared().removeDocument(*document);
    // The screenshot program deletes the page; the document stays until the program ends.
    new std::shared_ptr<LMDocument>(document);
    return page;
}

}  // namespace

QWidget *menuFile()
{
    return windowWithMenuOpen(QStringLiteral("menuFile"));
}

QWidget *menuEdit()
{
    return windowWithMenuOpen(QStringLiteral("menuEdit"));
}

QWidget *menuArrange()
{
    return windowWithMenuOpen(QStringLiteral("menuArrange"));
}

QWidget *menuText()
{
    return windowWithMenuOpen(QStringLiteral("textMenu"));
}

QWidget *menuEffects()
{
    return windowWithMenuOpen(QStringLiteral("effectMenu"));
}

QWidget *menuHelp()
{
    return windowWithMenuOpen(QStringLiteral("menuHelp"));
}
