// The document window with one of its menus open, as the program shows it: the menu validated
// for the window's document (a text holder selected) and drawn under its title in the bar.
#include "CanvasPages.h"

#include "application/windows/LMDocument.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderView.h"
#include "application/windows/LMThemeController.h"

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
    QMenuBar *bar = window ? window->menuBar() : nullptr;
    auto *menu = bar ? bar->findChild<QMenu *>(menuName) : nullptr;
    if (!menu) {
        qWarning("No menu %s in the document window", qPrintable(menuName));
        return nullptr;
    }
    window->resize(900, 560);
    window->show();
    theme.selectPlaceholder(theme.holders().back().get());
    waitForThemeTextures(theme);
    // Opened as a click on its title opens it, so that it validates its items first.
    const QRect title = bar->actionGeometry(menu->menuAction());
    menu->popup(bar->mapToGlobal(title.bottomLeft()));
    QApplication::processEvents();
    const QPixmap shownMenu = menu->grab();
    menu->close();
    QPixmap picture = window->grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(bar->mapTo(window, title.bottomLeft()), shownMenu);
    }
    auto *page = new QLabel;
    page->setPixmap(picture);
    page->resize(picture.size() / picture.devicePixelRatio());
    // Hidden, not closed: closing would ask whether to save the added holder.
    window->hide();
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

QWidget *menuInsert()
{
    return windowWithMenuOpen(QStringLiteral("menuInsert"));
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
