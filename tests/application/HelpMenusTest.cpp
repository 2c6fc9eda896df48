// The menus and help of the running program, driven as the person does: the Help and Text
// menus of a document window, the tips at launch, a tip's action, the hint line, the shipped
// fonts and the holder rows' subtitles.
#include "ChooserDoubleClick.h"
#include "DocumentControllerFixture.h"
#include "MenuChoice.h"
#include "TipsFixture.h"

#include "application/holders/LMCanvasView.h"
#include "application/windows/LMDocument.h"
#include "application/windows/LMDocumentController.h"
#include "application/export/LMExportController.h"
#include "application/holders/LMHolderSettingsPanel.h"
#include "application/scene/LMLayerHelperView.h"
#include "application/windows/LMListEntry.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMTemplateWindowController.h"
#include "application/scene/LMTextureRenderer.h"
#include "application/holders/LMTextholderView.h"
#include "application/windows/LMThemeController.h"

#include "Tessarine/guidance/VXFeedbackController.h"
#include "Tessarine/views/VXListHeaderView.h"
#include "library/browsers/VXListView.h"
#include "library/browsers/VXRowView.h"
#include "library/controls/VXButton.h"
#include "library/controls/VXResizeView.h"
#include "library/effects/LibraryFilters.h"
#include "library/help/VXAboutBoxController.h"
#include "library/help/VXInformationCatalog.h"
#include "library/help/VXInformationListEntry.h"
#include "library/help/VXInformationPanel.h"
#include "library/help/VXProgress.h"
#include "library/help/VXProgressController.h"
#include "library/help/VXRateUsController.h"
#include "library/help/VXTutorialController.h"
#include "library/movies/VXLoaderMovieDownloader.h"
#include "library/movies/VXMovieController.h"
#include "library/movies/VXMovieView.h"
#include "library/panels/VXTextPanel.h"
#include "library/resources/LocalizedText.h"
#include "platform/animation/Layer.h"
#include "platform/controls/TextField.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/EventLoopSpinning.h"
#include "support/DesktopBrowser.h"
#include "support/LocalHttpServer.h"
#include "support/VisibleClick.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"
#include "support/VisibleClick.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <functional>

using namespace applicationtest;
using platform::foundation::UserDefaults;

namespace {

QAction *itemNamed(QMainWindow *window, const QString &name)
{
    return window->menuBar()->findChild<QAction *>(name);
}

// Opens the menu by its title in the bar, then the submenu by its item, and clicks the item in
// it.
void chooseFromSubmenu(QMainWindow *window, const QString &menuName, const QString &submenuTitle, const QString &title)
{
    QMenuBar *bar = window->menuBar();
    auto *menu = bar->findChild<QMenu *>(menuName);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(clickVisible(bar, bar->actionGeometry(menu->menuAction()).center()));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([menu] { return menu->isVisible(); }));
    QAction *opener = itemTitled(menu, submenuTitle);
    ASSERT_TRUE(opener && opener->menu());
    QMenu *submenu = opener->menu();
    EXPECT_TRUE(clickVisible(menu, menu->actionGeometry(opener).center()));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([submenu] { return submenu->isVisible(); }));
    QAction *item = itemTitled(submenu, title);
    ASSERT_TRUE(item) << title.toStdString();
    EXPECT_TRUE(clickVisible(submenu, submenu->actionGeometry(item).center()));
}

// A title as the person reads it: mnemonic marks taken out, a doubled "&" shown once.
QString asShown(QString title)
{
    title.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    title.remove(QLatin1Char('&'));
    title.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return title.simplified();
}

// The names on the controls of the shown windows: the titles of their menus and menu items, and
// of every shown button, tab and row.
QSet<QString> namesOfShownControls()
{
    QSet<QString> names;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto *main = qobject_cast<QMainWindow *>(window)) {
            for (QMenu *menu : main->menuBar()->findChildren<QMenu *>()) {
                names.insert(asShown(menu->title()));
                for (QAction *item : menu->actions())
                    names.insert(asShown(item->text()));
            }
        }
        for (QWidget *control : window->findChildren<QWidget *>()) {
            if (!control->isVisible())
                continue;
            if (auto *button = qobject_cast<QAbstractButton *>(control))
                names.insert(asShown(button->text()));
            if (auto *tabs = qobject_cast<QTabBar *>(control))
                for (int tab = 0; tab < tabs->count(); ++tab)
                    names.insert(asShown(tabs->tabText(tab)));
            if (auto *header = qobject_cast<Tessarine::VXListHeaderView *>(control); header && header->titleLabel())
                names.insert(asShown(header->titleLabel()->stringValue()));
            // Drawn buttons and rows carry their title as a property.
            const QVariant title = control->property("title");
            if (title.typeId() == QMetaType::QString)
                names.insert(asShown(title.toString()));
        }
    }
    names.remove(QString());
    return names;
}

// The names a help text gives controls: what it sets in bold and what it quotes.
QStringList controlsNamedIn(const QString &text, bool html)
{
    QStringList named;
    QString plain = text;
    if (html) {
        static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"), QRegularExpression::DotMatchesEverythingOption);
        for (const QRegularExpressionMatch &match : bold.globalMatch(text)) {
            QTextDocument run;
            run.setHtml(match.captured(1));
            named.append(run.toPlainText().simplified());
        }
        QTextDocument page;
        page.setHtml(text);
        plain = page.toPlainText();
    }
    static const QRegularExpression quoted(QStringLiteral("[\"\u201c]([^\"\u201d]+)[\"\u201d]"));
    for (const QRegularExpressionMatch &match : quoted.globalMatch(plain))
        named.append(match.captured(1).simplified());
    return named;
}

class HelpMenusTest : public TipsFixture {
protected:
    void SetUp() override
    {
        registerLibraryFilters();
        LMPlaceholderView::registerWithFactory();
        LMTextholderView::registerWithFactory();
        // The export panel rests on Save to Disk, whose button the help names, when the sharing
        // row does not open by itself.
        UserDefaults::standard().setBool(false, LMExportController::autoOpenSharingKey);
        DocumentControllerFixture::SetUp();
    }
    void TearDown() override
    {
        closeTipsWindow();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && window != controller->templateWindowController()->window())
                window->hide();
        DocumentControllerFixture::TearDown();
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
        UserDefaults::standard().setBool(false, LMDocumentController::showTipsAtLaunchKey);
        UserDefaults::standard().removeObject(LMExportController::autoOpenSharingKey);
    }
    // The program started, and a blank document from the File menu of its chooser, its window in
    // front.
    QMainWindow *openBlankDocument()
    {
        controller->finishLaunching({});
        LMTemplateWindowController *templates = controller->templateWindowController();
        EXPECT_TRUE(testsupport::spinEventLoopUntil([templates] { return templates->isVisible(); }));
        auto *chooser = qobject_cast<QMainWindow *>(templates->window());
        EXPECT_TRUE(chooser);
        if (!chooser)
            return nullptr;
        chooser->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(chooser));
        chooseFromMenu(chooser, QStringLiteral("menuFile"), itemNamed(chooser, QStringLiteral("actionNewBlankClassic")));
        EXPECT_TRUE(testsupport::spinEventLoopUntil([this] { return onlyDocument() != nullptr; }));
        if (!onlyDocument())
            return nullptr;
        auto *window = qobject_cast<QMainWindow *>(onlyDocument()->window());
        window->resize(1100, 720);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        settleEvents();
        return window;
    }
    // A click on the holder on the canvas, unless it is active already.
    void selectOnCanvas(LMPlaceholderView *holder)
    {
        if (holder->isActive())
            return;
        LMCanvasView *canvas = onlyDocument()->theme()->canvasView();
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        EXPECT_TRUE(clickVisible(canvas, holder->mapTo(canvas, holder->rect().center())));
        settleEvents();
    }
    // An image holder from the add bar of the window's tool bar.
    LMPlaceholderView *addImageFromToolbar(QMainWindow *window)
    {
        auto *addImage = window->findChild<QWidget *>(QStringLiteral("addImageButton"));
        EXPECT_TRUE(addImage && addImage->isVisible());
        if (!addImage)
            return nullptr;
        EXPECT_TRUE(clickVisible(addImage, addImage->rect().center()));
        settleEvents();
        return dynamic_cast<LMPlaceholderView *>(onlyDocument()->theme()->holders().back().get());
    }
    // An image holder from the tool bar, selected on the canvas, its settings shown in its row.
    LMPlaceholderView *selectedNewImageHolder(QMainWindow *window)
    {
        LMPlaceholderView *holder = addImageFromToolbar(window);
        if (!holder)
            return nullptr;
        selectOnCanvas(holder);
        EXPECT_TRUE(testsupport::spinEventLoopUntil([holder] { return holder->settingsView() && holder->settingsView()->isVisible(); }))
            << "the selected holder's settings do not show";
        return holder;
    }
    // The tips window opened from the window's Help menu, and the tip of the name chosen in its
    // list; the tip's panel, or none.
    VXInformationPanel *openTip(QMainWindow *window, const QString &name)
    {
        chooseFromMenu(window, QStringLiteral("menuHelp"), itemNamed(window, QStringLiteral("actionShowHelp")));
        VXInformationCatalog &catalog = VXInformationCatalog::sharedInformationCatalog();
        EXPECT_TRUE(testsupport::spinEventLoopUntil([&] { return catalog.isVisible() && catalog.infoList(); }));
        if (!catalog.infoList())
            return nullptr;
        settleEvents();
        VXInformationListEntry *chosen = nullptr;
        for (VXListEntryView *entry : catalog.infoList()->entries())
            if (auto *tip = qobject_cast<VXInformationListEntry *>(entry); tip && tip->infoName() == name)
                chosen = tip;
        EXPECT_TRUE(chosen) << "no tip " << name.toStdString();
        if (!chosen)
            return nullptr;
        if (catalog.currentPanel() != chosen->infoPanel()) {
            EXPECT_TRUE(clickVisible(chosen->rowView(), QPoint(60, 20)));
        }
        EXPECT_TRUE(testsupport::spinEventLoopUntil([&] { return catalog.currentPanel() == chosen->infoPanel(); }));
        settleEvents();
        return catalog.currentPanel() == chosen->infoPanel() ? chosen->infoPanel() : nullptr;
    }
    // The holder's row in the window's list of holders.
    LMListEntry *rowOf(const LMPlaceholderView *holder) const
    {
        for (VXListEntryView *entry : onlyDocument()->theme()->placeholderList()->entries())
            if (auto *found = qobject_cast<LMListEntry *>(entry); found && found->imageView() == holder)
                return found;
        return nullptr;
    }
};

}  // namespace

// Each item of the Help menu opens what it names.
TEST_F(HelpMenusTest, EveryHelpItemOpensItsWindowOrPage)
{
    const DesktopBrowser addresses(DesktopBrowser::Kind::WritesDown);
    QMainWindow *window = openBlankDocument();
    ASSERT_TRUE(window);
    UserDefaults::standard().removeObject(VXRateUsController::ratedVersionKey());
    // As the program states it at start-up.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));

    const struct {
        const char *item;
        std::function<bool()> opened;
    } table[] = {
        {"actionShowHelp", [] { return VXInformationCatalog::sharedInformationCatalog().isVisible(); }},
        {"actionShowTutorial", [this] { return controller->tutorialController()->isVisible(); }},
        {"actionSendFeedback", [this] { return controller->feedbackController()->isVisible(); }},
        {"actionHomePage",
         [&] { return addresses.openedAddresses() == QList<QUrl>{QUrl(LMDocumentController::homePageAddress)}; }},
        {"actionFacebookPage",
         [&] {
             return addresses.openedAddresses()
                    == QList<QUrl>{QUrl(LMDocumentController::homePageAddress), QUrl(LMDocumentController::facebookPageAddress)};
         }},
        {"actionTwitterPage",
         [&] { return addresses.openedAddresses().value(2) == QUrl(LMDocumentController::twitterPageAddress); }},
        {"actionAbout", [] { return VXAboutBoxController::sharedAboutBox()->isVisible(); }},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.item);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QAction *item = itemNamed(window, QString::fromLatin1(row.item));
        ASSERT_TRUE(item);
        EXPECT_FALSE(row.opened());
        chooseFromMenu(window, QStringLiteral("menuHelp"), item);
        EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(testsupport::spinEventLoopUntil(row.opened));
    }
    EXPECT_EQ(VXInformationCatalog::sharedInformationCatalog().window()->windowTitle(), QStringLiteral("Quorvanta Tips & Tricks"));
    EXPECT_FALSE(VXInformationCatalog::sharedInformationCatalog().getStartedButton()->isVisible())
        << "Get Started belongs to the launch";
    // The feedback window holds its forms; the tutorial its page.
    EXPECT_FALSE(controller->feedbackController()->formControllers().empty());
    EXPECT_FALSE(controller->tutorialController()->webView()->toPlainText().isEmpty());
    // The rating prompt is switched off at launch, and no item offers it.
    QStringList titles;
    for (QAction *item : window->menuBar()->findChild<QMenu *>(QStringLiteral("menuHelp"))->actions())
        titles << item->text();
    EXPECT_FALSE(titles.join(QLatin1Char(' ')).contains(QStringLiteral("Rate"))) << titles.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(VXRateUsController::sharedController()->isVisible());
    EXPECT_EQ(VXAboutBoxController::sharedAboutBox()->versionTF()->text(), QStringLiteral("1.0.0"));
}

// Every menu item and button the tutorial and the tips name is one the running program shows:
// read with a holder selected (its settings open), the export panel and the tips window open.
TEST_F(HelpMenusTest, HelpTextsNameOnlyMenusAndButtonsThatAreThere)
{
    QMainWindow *window = openBlankDocument();
    ASSERT_TRUE(window);
    ASSERT_TRUE(selectedNewImageHolder(window));
    chooseFromMenu(window, QStringLiteral("menuFile"), itemNamed(window, QStringLiteral("actionExport")));
    LMExportController *panel = onlyDocument()->theme()->exportController();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([panel] { return panel->view() && panel->view()->isVisible(); }));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    chooseFromMenu(window, QStringLiteral("menuHelp"), itemNamed(window, QStringLiteral("actionShowHelp")));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([] { return VXInformationCatalog::sharedInformationCatalog().isVisible(); }));
    settleEvents();
    const QSet<QString> shown = namesOfShownControls();

    QStringList texts = {controller->tutorialController()->tutorialURL().toLocalFile()};
    const QDir tips(VXInformationPanel::informationBundle().path());
    for (const QString &name : tips.entryList({QStringLiteral("*.html"), QStringLiteral("*.srt")}, QDir::Files))
        texts.append(tips.filePath(name));
    ASSERT_GE(texts.size(), 5) << texts.join(QStringLiteral(", ")).toStdString();
    int named = 0;
    for (const QString &path : texts) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const QString &name : controlsNamedIn(QString::fromUtf8(file.readAll()), path.endsWith(QStringLiteral(".html")))) {
            ++named;
            EXPECT_TRUE(shown.contains(name)) << QFileInfo(path).fileName().toStdString() << " names \"" << name.toStdString()
                                              << "\", which no menu or button shows";
        }
    }
    EXPECT_GE(named, 10) << "the help texts name hardly a control";
}

// The tips window's own box turns the tips at launch off: the next launch opens the chooser
// alone. Escape puts the About window away.
TEST_F(HelpMenusTest, TheTipsWindowTurnsTheTipsAtLaunchOffAndEscapeClosesAbout)
{
    VXInformationCatalog &catalog = launchAsNew();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return catalog.isVisible(); }));
    settleEvents();
    auto *showAtLaunch = catalog.window()->findChild<QAbstractButton *>(QStringLiteral("showAtLaunchBox"));
    ASSERT_TRUE(showAtLaunch);
    EXPECT_TRUE(showAtLaunch->isChecked());
    ASSERT_TRUE(clickVisible(showAtLaunch));
    EXPECT_FALSE(showAtLaunch->isChecked());
    ASSERT_TRUE(clickVisible(catalog.getStartedButton()));
    LMTemplateWindowController *chooser = controller->templateWindowController();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return chooser->isVisible() && !catalog.isWindowLoaded(); }));

    chooser->closeForHandOver();
    controller.reset();
    controller = std::make_unique<LMDocumentController>();
    controller->awakeFromNib();
    controller->finishLaunching({});
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->templateWindowController()->isVisible(); }));
    EXPECT_FALSE(catalog.isVisible());

    // The About window from the chooser's Help menu, put away by Escape.
    auto *chooserWindow = qobject_cast<QMainWindow *>(controller->templateWindowController()->window());
    ASSERT_TRUE(chooserWindow);
    chooseFromMenu(chooserWindow, QStringLiteral("menuHelp"), itemNamed(chooserWindow, QStringLiteral("actionAbout")));
    VXAboutBoxController *about = VXAboutBoxController::sharedAboutBox();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([about] { return about->isVisible(); }));
    about->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about->window()));
    QTest::keyClick(about->window(), Qt::Key_Escape);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([about] { return !about->isVisible(); })) << "Escape left the About window open";
}

// An image holder added from the tool bar is named, shaped and placed in a person's words: its
// row names it an empty image, its settings say it takes any shape (not the "1 x 20" of a
// ratio it does not keep), and its place after a drag is shown in tenths of a percent.
TEST_F(HelpMenusTest, AnAddedImageHolderIsShownInAPersonsWords)
{
    QMainWindow *window = openBlankDocument();
    ASSERT_TRUE(window);
    LMThemeController *theme = onlyDocument()->theme();
    LMPlaceholderView *holder = selectedNewImageHolder(window);
    ASSERT_TRUE(holder);
    LMListEntry *row = rowOf(holder);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->rowView()->title(), QStringLiteral("Empty Image"));

    LMHolderSettingsPanel &panel = holder->settingsPanel();
    EXPECT_FALSE(holder->proportional());
    EXPECT_TRUE(panel.ratioLabel()->isVisible());
    EXPECT_EQ(panel.ratioLabel()->text(), QStringLiteral("any shape"));
    EXPECT_FALSE(panel.ratioWidthField()->isVisible());

    // Dragged by an odd number of pixels, then its place read in the Placement tab.
    // Pressed left of the ring in the middle, past the double-click interval after the selecting click.
    LMCanvasView *canvas = theme->canvasView();
    const QPoint grab = holder->mapTo(canvas, holder->rect().center() - QPoint(holder->width() / 3, 0));
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    ASSERT_TRUE(dragVisible(canvas, grab, grab + QPoint(37, 13), 5, {}, [](int) { QCoreApplication::processEvents(); }));
    settleEvents();
    auto *tabs = holder->settingsView()->findChild<QTabBar *>();
    ASSERT_TRUE(tabs && tabs->count() == 2);
    ASSERT_TRUE(clickVisible(tabs, tabs->tabRect(1).center()));
    settleEvents();
    auto *x = holder->settingsView()->findChild<platform::controls::TextField *>(QStringLiteral("positionXTF"));
    ASSERT_TRUE(x && x->isVisible());
    static const QRegularExpression tenths(QStringLiteral("^-?\\d+([.,]\\d)?$"));
    EXPECT_TRUE(tenths.match(x->stringValue()).hasMatch()) << x->stringValue().toStdString();
    EXPECT_NEAR(QLocale().toDouble(x->stringValue()), holder->positionX() * 100, 0.05);
    EXPECT_NE(std::round(holder->positionX() * 1000), std::round(holder->positionX() * 100) * 10)
        << "the drag left the holder on a whole tenth, which proves nothing";
}

// The Text menu holds the text panel's entries: they wait for a text being edited, then act on it.
TEST_F(HelpMenusTest, TextMenuActsOnTheEditedText)
{
    QMainWindow *window = openBlankDocument();
    ASSERT_TRUE(window);
    auto *textMenu = window->menuBar()->findChild<QMenu *>(QStringLiteral("textMenu"));
    ASSERT_TRUE(textMenu);
    QStringList titles;
    for (QAction *item : textMenu->actions())
        titles << shownTitle(item);
    EXPECT_EQ(titles, QStringList({QStringLiteral("Alignment"), QStringLiteral("Font"), QStringLiteral("Pick Text Color"),
                                   QStringLiteral("Show Text Settings")}));
    // Nothing to act on yet.
    QMenuBar *bar = window->menuBar();
    EXPECT_TRUE(clickVisible(bar, bar->actionGeometry(textMenu->menuAction()).center()));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([textMenu] { return textMenu->isVisible(); }));
    // Titled after the panel's state as the menu opens.
    QAction *settings = textMenu->actions().back();
    EXPECT_FALSE(settings->isEnabled());
    textMenu->close();
    settleEvents();

    // A text from the tool bar, clicked on the canvas: the panel comes up and the menu acts.
    LMThemeController *theme = onlyDocument()->theme();
    auto *addText = window->findChild<QWidget *>(QStringLiteral("addTextButton"));
    ASSERT_TRUE(addText && addText->isVisible());
    EXPECT_TRUE(clickVisible(addText, addText->rect().center()));
    settleEvents();
    auto *text = dynamic_cast<LMTextholderView *>(theme->holders().back().get());
    ASSERT_TRUE(text);
    LMCanvasView *canvas = theme->canvasView();
    if (!VXTextPanel::sharedTextPanel().isVisible()) {
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        EXPECT_TRUE(clickVisible(canvas, text->mapTo(canvas, text->rect().center())));
    }
    ASSERT_TRUE(testsupport::spinEventLoopUntil([] { return VXTextPanel::sharedTextPanel().isVisible(); }));
    window->activateWindow();
    settleEvents();
    chooseFromSubmenu(window, QStringLiteral("textMenu"), QStringLiteral("Alignment"), QStringLiteral("Right"));
    EXPECT_TRUE(testsupport::spinEventLoopUntil(
        [text] { return text->textPanelAlignment() == VXTextPanelDelegate::rightAlignment; }));

    const bool before = VXTextPanel::sharedTextPanel().showsFontList();
    chooseFromMenu(window, QStringLiteral("textMenu"), settings);
    EXPECT_EQ(shownTitle(settings), before ? QStringLiteral("Hide Text Settings") : QStringLiteral("Show Text Settings"));
    EXPECT_TRUE(testsupport::spinEventLoopUntil([before] { return VXTextPanel::sharedTextPanel().showsFontList() != before; }));
}

// A text still selected after Escape put its panel away: the Text menu's entries stay enabled and
// act on it, its panel coming back.
TEST_F(HelpMenusTest, TextMenuActsOnTheSelectedTextWithItsPanelPutAway)
{
    QMainWindow *window = openBlankDocument();
    ASSERT_TRUE(window);
    auto *textMenu = window->menuBar()->findChild<QMenu *>(QStringLiteral("textMenu"));
    auto *addText = window->findChild<QWidget *>(QStringLiteral("addTextButton"));
    ASSERT_TRUE(textMenu && addText);
    EXPECT_TRUE(clickVisible(addText));
    VXTextPanel &panel = VXTextPanel::sharedTextPanel();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&panel] { return panel.isVisible(); }));
    settleEvents();
    LMThemeController *theme = onlyDocument()->theme();
    auto *text = dynamic_cast<LMTextholderView *>(theme->holders().back().get());
    ASSERT_TRUE(text);
    for (int press = 0; press < 2 && panel.isVisible(); ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settleEvents(2);
    }
    ASSERT_FALSE(panel.isVisible());
    ASSERT_EQ(theme->selectedHolder(), text) << "Escape let the text go";
    window->activateWindow();
    settleEvents();
    for (const QString &title : {QStringLiteral("Alignment"), QStringLiteral("Pick Text Color"), QStringLiteral("Show Text Settings")})
        EXPECT_TRUE(seenInMenu(window, QStringLiteral("textMenu"), itemTitled(textMenu, title)).enabled) << title.toStdString();
    const int alignment = text->textPanelAlignment() == VXTextPanelDelegate::rightAlignment ? VXTextPanelDelegate::leftAlignment
                                                                                          : VXTextPanelDelegate::rightAlignment;
    chooseFromSubmenu(window, QStringLiteral("textMenu"), QStringLiteral("Alignment"),
                      alignment == VXTextPanelDelegate::rightAlignment ? QStringLiteral("Right") : QStringLiteral("Left"));
    EXPECT_TRUE(testsupport::spinEventLoopUntil([text, alignment] { return text->textPanelAlignment() == alignment; }));
    EXPECT_TRUE(testsupport::spinEventLoopUntil([&panel, text] { return panel.isVisible() && panel.delegate() == text; }))
        << "the text's panel did not come back";
}

// A fresh start: the tips first, without the chooser; Get Started brings the chooser and closes
// the tips. Turned off, the chooser alone.
TEST_F(HelpMenusTest, TipsAtLaunchComeBeforeTheChooser)
{
    VXInformationCatalog &catalog = launchAsNew();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return catalog.isVisible(); }));
    settleEvents();
    LMTemplateWindowController *chooser = controller->templateWindowController();
    EXPECT_FALSE(chooser->isVisible());
    QAbstractButton *getStarted = catalog.getStartedButton();
    ASSERT_TRUE(getStarted && getStarted->isVisible() && getStarted->isEnabled());

    EXPECT_TRUE(clickVisible(getStarted));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return chooser->isVisible() && !catalog.isWindowLoaded(); }));
    EXPECT_TRUE(controller->documents().empty());

    // Off: the chooser, no tips.
    chooser->closeForHandOver();
    controller.reset();
    UserDefaults::standard().setBool(false, LMDocumentController::showTipsAtLaunchKey);
    controller = std::make_unique<LMDocumentController>();
    controller->awakeFromNib();
    controller->finishLaunching({});
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return controller->templateWindowController()->isVisible(); }));
    EXPECT_FALSE(catalog.isVisible());
}

// The tips at launch stand on their movie's first picture until Play; after the movie has
// played, a template opened from the chooser still renders (the movie's frames once took the
// renderer's drawing context away from it).
TEST_F(HelpMenusTest, TipsMovieShowsItsFirstPictureAndTemplatesRenderAfterItPlays)
{
    VXInformationCatalog &catalog = launchAsNew();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return catalog.isVisible() && catalog.currentPanel(); }));
    VXMovieController *movie = catalog.currentPanel()->movieController();
    ASSERT_TRUE(movie);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([movie] { return !movie->movieView()->currentFrame().isNull(); }))
        << "the tip's movie shows no picture before it plays";
    EXPECT_FALSE(movie->isPlaying());

    const platform::foundation::LogCapture log;
    auto *play = movie->view()->findChild<QAbstractButton *>(QStringLiteral("playButton"));
    ASSERT_TRUE(play && play->isVisible());
    EXPECT_TRUE(clickVisible(play, play->rect().center()));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([movie] { return movie->isPlaying(); }));
    const qint64 firstFrame = movie->movieView()->currentFrame().cacheKey();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return movie->movieView()->currentFrame().cacheKey() != firstFrame; }))
        << "the movie plays no further frame";

    EXPECT_TRUE(clickVisible(catalog.getStartedButton()));
    LMTemplateWindowController *chooser = controller->templateWindowController();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return chooser->isVisible() && !catalog.isWindowLoaded(); }));
    settleEvents();
    const QString postcard = shippedTemplate(QStringLiteral("Postcard"));
    ASSERT_FALSE(postcard.isEmpty());
    ASSERT_TRUE(doubleClickInChooser(*controller, postcard));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return onlyDocument(); }));
    LMThemeController *theme = onlyDocument()->theme();
    std::vector<LMPlaceholderView *> pictures;
    for (const std::shared_ptr<LMHolder> &holder : theme->holders())
        if (auto *picture = dynamic_cast<LMPlaceholderView *>(holder.get()))
            pictures.push_back(picture);
    ASSERT_FALSE(pictures.empty());
    // Each picture holder's texture is rendered and shows something (a holder may first show a
    // plain texture while its render is queued behind the others).
    const auto showsSomething = [](const QImage &texture) {
        for (int y = 0; y < texture.height(); y += 7)
            for (int x = 0; x < texture.width(); x += 7)
                if (texture.pixel(x, y) != texture.pixel(0, 0))
                    return true;
        return false;
    };
    for (LMPlaceholderView *picture : pictures)
        EXPECT_TRUE(testsupport::spinEventLoopUntil([&] {
            return !picture->renderer().isBusy() && showsSomething(picture->imageLayer()->contents());
        })) << "a picture holder rendered blank";
    EXPECT_FALSE(log.contains(QStringLiteral("OpenGL context"))) << log.lines().join(QLatin1Char('\n')).toStdString();
}

// F1 from a document brings the tips; Play, then Full Screen shows the tip's movie on the whole
// screen with the keyboard, and Escape leaves full screen, the tips still open and the keyboard
// back on the Full Screen button.
TEST_F(HelpMenusTest, EscapeLeavesTheTipMoviesFullScreen)
{
    QMainWindow *window = openBlankDocument();
    ASSERT_TRUE(window);
    QTest::keyClick(window, Qt::Key_F1);
    VXInformationCatalog &catalog = VXInformationCatalog::sharedInformationCatalog();
    ASSERT_TRUE(testsupport::spinEventLoopUntil(
        [&catalog] { return catalog.isVisible() && catalog.currentPanel() && catalog.currentPanel()->movieController(); }))
        << "F1 brings no tip with a movie";
    QWidget *tips = catalog.window();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([tips] { return tips->isActiveWindow(); }));
    settleEvents();
    VXMovieController *movie = catalog.currentPanel()->movieController();
    auto *play = movie->view()->findChild<QAbstractButton *>(QStringLiteral("playButton"));
    auto *fullScreen = movie->view()->findChild<QAbstractButton *>(QStringLiteral("fullscreenButton"));
    ASSERT_TRUE(play && fullScreen);
    ASSERT_TRUE(clickVisible(play));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([movie] { return movie->isPlaying(); }));
    ASSERT_TRUE(clickVisible(fullScreen));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([movie] { return movie->isFullScreen(); }));
    QWidget *screen = movie->view()->window();
    EXPECT_TRUE(testsupport::spinEventLoopUntil([screen] { return screen->isActiveWindow(); }))
        << "the full screen movie has not the keyboard, " << describedWidget(QApplication::activeWindow()).toStdString() << " has";
    settleEvents(2);

    QWidget *keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_TRUE(keyboard);
    QTest::keyClick(keyboard, Qt::Key_Escape);
    EXPECT_TRUE(testsupport::spinEventLoopUntil([movie] { return !movie->isFullScreen(); })) << "Escape leaves the movie full screen";
    EXPECT_TRUE(testsupport::spinEventLoopUntil([tips, fullScreen] {
        return tips->isActiveWindow() && QApplication::focusWidget() == fullScreen;
    })) << "the keyboard went to " << describedWidget(QApplication::focusWidget()).toStdString();
    EXPECT_TRUE(catalog.isVisible()) << "Escape put the tips away too";
    EXPECT_FALSE(fullScreen->isChecked());
}

// The Export tip's button opens the export panel of the document in front.
TEST_F(HelpMenusTest, TipActionOpensTheExportPanelOfTheDocument)
{
    QMainWindow *window = openBlankDocument();
    ASSERT_TRUE(window);
    VXInformationPanel *exportTip = openTip(window, QStringLiteral("Export"));
    ASSERT_TRUE(exportTip);
    auto *action = exportTip->part<VXButton>(QStringLiteral("actionButton"));
    ASSERT_TRUE(action && action->isVisible());
    EXPECT_TRUE(clickVisible(action, action->rect().center()));
    LMExportController *panel = onlyDocument()->theme()->exportController();
    EXPECT_TRUE(testsupport::spinEventLoopUntil([panel] { return panel->view() && panel->view()->isVisible(); }));
    EXPECT_EQ(panel->view()->window(), window);
}

// Pointing at a handle of the active holder tells in the window's hint line what it does.
TEST_F(HelpMenusTest, HoveringAResizeHandleShowsItsHint)
{
    QMainWindow *window = openBlankDocument();
    ASSERT_TRUE(window);
    LMThemeController *theme = onlyDocument()->theme();
    auto *hints = window->findChild<platform::controls::TextField *>(QStringLiteral("hintsTF"));
    ASSERT_TRUE(hints && hints->isVisible());
    EXPECT_TRUE(hints->stringValue().isEmpty());
    LMPlaceholderView *holder = addImageFromToolbar(window);
    ASSERT_TRUE(holder);
    LMCanvasView *canvas = theme->canvasView();
    selectOnCanvas(holder);
    ASSERT_TRUE(testsupport::spinEventLoopUntil([holder] { return holder->isActive() && holder->resizeView(); }));
    settleEvents();
    // The left edge of the handle frame, as the canvas shows it.
    VXResizeView *frame = holder->resizeView();
    auto *container = holder->containerView();
    const QPointF inContainer = frame->mapTo(container, QPointF(2, frame->height() / 2.0));
    const QPoint onCanvas = container->layer().convertPointTo(inContainer, holder->imageLayer()->superlayer()).toPoint();
    for (const QPoint &point : {onCanvas + QPoint(-30, 0), onCanvas}) {
        QWidget *under = canvas->childAt(point);
        QWidget *receiver = under ? under : canvas;
        QMouseEvent move(QEvent::MouseMove, receiver->mapFrom(canvas, QPointF(point)), canvas->mapToGlobal(QPointF(point)),
                         Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(receiver, &move);
        settleEvents(3);
    }
    const QString hint = QVXExtension::localized(QStringLiteral("ResizeFrameHint"));
    EXPECT_TRUE(testsupport::spinEventLoopUntil([&] { return hints->stringValue() == hint; })) << hints->stringValue().toStdString();
}

// A template naming a shipped font draws its text in that font, also where the system has none
// of it (the test is run a second time with no system fonts at all).
TEST_F(HelpMenusTest, TemplatesDrawInTheShippedFonts)
{
    // The program started, and the template double-clicked in its chooser.
    controller->finishLaunching({});
    ASSERT_TRUE(openFromChooser(*controller, QStringLiteral("Phone Story")));
    LMThemeController *theme = onlyDocument()->theme();
    LMTextholderView *text = nullptr;
    for (const std::shared_ptr<LMHolder> &holder : theme->holders())
        if (auto *found = dynamic_cast<LMTextholderView *>(holder.get()))
            text = found;
    ASSERT_TRUE(text);
    // Where the system has the family too, the font database names each copy with its foundry.
    const auto resolved = [](const QFont &font) { return QFontInfo(font).family().section(QStringLiteral(" ["), 0, 0); };
    EXPECT_EQ(text->textPanelFontName(), QStringLiteral("P052"));
    EXPECT_EQ(resolved(text->drawingFont(40)), QStringLiteral("P052"));
    for (const char *family : {"C059", "URW Gothic", "Z003", "DejaVu Serif", "DejaVu Sans"})
        EXPECT_EQ(resolved(QFont(QString::fromLatin1(family))), QString::fromLatin1(family));
}

// A holder with two effects from the Effects menu names them under its title in its row.
TEST_F(HelpMenusTest, HolderRowShowsItsEffectsAsSubtitle)
{
    QMainWindow *window = openBlankDocument();
    ASSERT_TRUE(window);
    LMPlaceholderView *holder = selectedNewImageHolder(window);
    ASSERT_TRUE(holder);
    auto *effects = window->menuBar()->findChild<QMenu *>(QStringLiteral("effectMenu"));
    ASSERT_TRUE(effects && effects->actions().size() >= 2);
    // The items double a "&" so that it shows; the subtitle names the effects as they are.
    const auto shown = [effects](int index) { return shownTitle(effects->actions().at(index)); };
    const QStringList names = {shown(0), shown(1)};
    for (int index = 0; index < 2; ++index) {
        chooseFromMenu(window, QStringLiteral("effectMenu"), effects->actions().at(index));
        settleEvents();
        ASSERT_TRUE(effects->actions().at(index)->isEnabled());
    }
    ASSERT_EQ(holder->settingsSubtitle(), names.join(QStringLiteral(" • "))) << holder->isActive();
    LMListEntry *row = rowOf(holder);
    ASSERT_TRUE(row);
    const QString subtitle = names.join(QStringLiteral(" • "));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([row, subtitle] { return row->rowView()->subtitle() == subtitle; }))
        << row->rowView()->subtitle().toStdString();
    // Drawn: the band under the title holds text, where a row without subtitle is plain.
    VXRowView *view = row->rowView();
    const QImage drawn = view->grab().toImage();
    const QRectF title = view->titleRect();
    const int subtitleBottom = int(view->height() - title.y()) + 16;
    const int subtitleTop = int(view->height() - title.y());
    const QColor background = drawn.pixelColor(int(title.x()) - 4, subtitleTop + 6);
    int inked = 0;
    for (int y = subtitleTop; y < std::min(subtitleBottom, drawn.height()); ++y)
        for (int x = int(title.x()); x < int(title.right()); ++x)
            if (drawn.pixelColor(x, y) != background)
                ++inked;
    EXPECT_GT(inked, 20);
}

namespace {

// The tips of a program whose Templates movie is not shipped but offered for download by a link
// file: the movie is served from this machine. (The shipped tips hold their movies and no link.)
struct DownloadableTips {
    QTemporaryDir folder;
    testsupport::LocalHttpServer server;
    QString shipped = platform::foundation::Bundle::main().path() + QStringLiteral("/Informations");
    DownloadableTips()
    {
        for (const QFileInfo &file : QDir(shipped).entryInfoList(QDir::Files))
            if (file.fileName() != QStringLiteral("Templates.mov"))
                QFile::copy(file.filePath(), folder.filePath(file.fileName()));
        QFile movie(shipped + QStringLiteral("/Templates.mov"));
        EXPECT_TRUE(movie.open(QIODevice::ReadOnly));
        server.serve(QStringLiteral("/Templates.mov"), {200, {{"Content-Type", "video/quicktime"}}, movie.readAll()});
        QFile link(folder.filePath(QStringLiteral("Templates.url")));
        EXPECT_TRUE(link.open(QIODevice::WriteOnly));
        link.write(server.url(QStringLiteral("/Templates.mov")).toEncoded() + "\n");
        link.close();
        QFile::remove(VXInformationPanel::informationFolder() + QStringLiteral("/Templates.mov"));
        VXInformationPanel::setInformationBundle(folder.path());
    }
    ~DownloadableTips()
    {
        VXInformationPanel::setInformationBundle(shipped);
        QFile::remove(VXInformationPanel::informationFolder() + QStringLiteral("/Templates.mov"));
    }
};

}  // namespace

// A tip whose movie is offered for download: its Download button fetches the movie, the progress
// window lists the task until it is done, and the tip then plays the downloaded file.
TEST_F(HelpMenusTest, ATipsDownloadButtonFetchesItsMovieWhileTheProgressWindowShowsTheTask)
{
    const DownloadableTips tips;
    // The loader of tutorial movies, as the program installs it at launch.
    VXLoaderMovieDownloader::install();
    QMainWindow *window = openBlankDocument();
    ASSERT_TRUE(window);
    VXInformationPanel *panel = openTip(window, QStringLiteral("Templates"));
    ASSERT_TRUE(panel);
    QAbstractButton *download = panel->downloadButton();
    ASSERT_TRUE(download);
    ASSERT_TRUE(clickVisible(download));

    VXProgressController *progress = VXProgressController::sharedController();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([progress] { return progress->isWindowLoaded() && progress->window()->isVisible(); }))
        << "the progress window does not open";
    ASSERT_FALSE(progress->progressStati().isEmpty());
    VXProgress *task = progress->progressStati().last();
    EXPECT_EQ(task->title(), QStringLiteral("Templates"));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([task] { return task->status() == VXProgress::Done; }))
        << "the download did not finish";
    EXPECT_TRUE(tips.server.requestedPaths().contains(QStringLiteral("/Templates.mov")));
    EXPECT_EQ(panel->movie(), QUrl::fromLocalFile(panel->localMoviePath()));
    EXPECT_TRUE(download->isHidden()) << "a downloaded movie is offered no more";
    progress->window()->hide();
}
