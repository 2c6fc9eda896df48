/*
 * Works the tips catalogue as a user would: it opens the window, clicks rows and buttons, then
 * checks list, pane and outlets. Each list entry has its own panel; selecting an entry brings that
 * panel into the pane and hands it the window's one Download button. Many results are awaited with
 * qWaitFor, which keeps events running until the condition holds or the time is up. The downloader
 * factory and the tips folder belong to the whole process, so the test that replaces them puts
 * them back.
 */
#include "HelpTestFiles.h"

#include "library/browsers/VXListView.h"
#include "library/browsers/VXRowView.h"
#include "library/help/VXInformationCatalog.h"
#include "library/help/VXInformationCatalogDelegate.h"
#include "library/help/VXInformationListEntry.h"
#include "library/help/VXInformationPanel.h"
#include "library/movies/VXMovieDownloader.h"
#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Counts the calls and does nothing else, so whether the window stays open is the catalogue's own
// doing.
struct RecordingCatalogDelegate : VXInformationCatalogDelegate {
    int started = 0;
    int closed = 0;
    void infoCatalogGetStarted(VXInformationCatalog *) override { ++started; }
    void infoCatalogDidClose(VXInformationCatalog *) override { ++closed; }
};

// Entries of another kind give null in the cast and are skipped; the result is null when no tip
// has the name.
VXInformationListEntry *entryNamed(VXListView *list, const QString &name)
{
    for (VXListEntryView *entry : list->entries()) {
        auto *info = qobject_cast<VXInformationListEntry *>(entry);
        if (info && info->infoName() == name)
            return info;
    }
    return nullptr;
}

}  // namespace

TEST(InformationCatalog, PaneArithmetic)
{
    // The larger of the pane's height and the content with its margin wins: 300 + 20 is below 500,
    // so 500 stays, while 900 + 20 gives 920.
    EXPECT_EQ(VXInformationCatalog::documentHeight(500, 20, 300), 500);
    EXPECT_EQ(VXInformationCatalog::documentHeight(500, 20, 900), 920);
    EXPECT_EQ(VXInformationCatalog::maximumDividerPosition(1000, 1), 699);
    EXPECT_EQ(VXInformationCatalog::leftWidthAfterResize(500, 700, 1), 399);
    EXPECT_EQ(VXInformationCatalog::leftWidthAfterResize(250, 700, 1), 250);
}

TEST(InformationCatalog, ShowsTheTipsInOrderAndKeepsOneSelected)
{
    VXInformationCatalog catalog({QStringLiteral("Templates"), QStringLiteral("Effects"), QStringLiteral("Export")});
    EXPECT_EQ(catalog.windowTitle(), QStringLiteral("Tips & Tricks"));
    catalog.showWindow();
    ASSERT_NE(catalog.infoList(), nullptr);
    EXPECT_EQ(catalog.window()->windowTitle(), QStringLiteral("Tips & Tricks"));
    VXListView *list = catalog.infoList();
    ASSERT_EQ(list->entries().size(), 3u);
    // The first name is on top: the last of the list's entries, and selected.
    auto *templates = entryNamed(list, QStringLiteral("Templates"));
    auto *effects = entryNamed(list, QStringLiteral("Effects"));
    EXPECT_EQ(list->entries().back(), templates);
    // A smaller y is higher in the window, so this checks on screen what the order of the entries
    // says.
    EXPECT_LT(templates->geometry().top(), effects->geometry().top());
    EXPECT_EQ(list->selectedEntry(), templates);
    EXPECT_EQ(catalog.currentPanel(), templates->infoPanel());
    // The panel's container is moved into the pane's document view; the panel object stays with
    // its entry.
    EXPECT_EQ(templates->infoPanel()->container()->parentWidget(), catalog.documentView());
    EXPECT_EQ(catalog.outlet<QLabel>(QStringLiteral("infoTitle"))->text(), QStringLiteral("Templates"));
    // The row is no higher than its header, because the tip's content appears in the pane and not
    // below the row.
    EXPECT_EQ(templates->preferredHeight(), VXListEntryView::headerHeight);
    EXPECT_FALSE(templates->rowView()->icon().isNull()) << "the tip's \"TemplatesIcon\" picture";
    // A tip without a picture is still built; its icon is merely null.
    EXPECT_TRUE(VXInformationListEntry(QStringLiteral("NoSuchTip")).rowView()->icon().isNull());

    // The panel fills the pane less its margins, flush with the top.
    auto *pane = catalog.outlet<QScrollArea>(QStringLiteral("infoScrollView"));
    // The margin is 20 on each side, hence 40 less than the viewport. The width is awaited because
    // the layout may settle after the window is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (catalog.currentPanel()->maxSize().width()) == (pane->viewport()->width() - 40.0); }, 5000));
    EXPECT_EQ(catalog.currentPanel()->container()->pos(), QPoint(20, 0));
    EXPECT_GE(catalog.documentView()->height(), pane->viewport()->height());

    // Clicking the selected row would leave nothing selected: it stays selected.
    QTest::mouseClick(templates->rowView(), Qt::LeftButton, {}, QPoint(60, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (list->selectedEntry()) == (static_cast<VXListEntryView *>(templates)); }, 5000));

    // Another tip takes the Download button; one without movie addresses hides it.
    QTest::mouseClick(effects->rowView(), Qt::LeftButton, {}, QPoint(60, 20));
    // The checks below need the new panel in place, so the switch is awaited first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (catalog.currentPanel()) == (effects->infoPanel()); }, 5000));
    EXPECT_EQ(effects->infoPanel()->downloadButton(), catalog.outlet<QAbstractButton>(QStringLiteral("downloadButton")));
    // The panel shown before gives the button up, otherwise two panels would control the same one.
    EXPECT_EQ(templates->infoPanel()->downloadButton(), nullptr);
    // isHidden() tells that the button itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(catalog.outlet<QAbstractButton>(QStringLiteral("downloadButton"))->isHidden());
    EXPECT_EQ(catalog.outlet<QLabel>(QStringLiteral("infoSubtitle"))->text(), QStringLiteral("Give every photo its own look"));
    // Clicking it again (not as a double click) shows the top tip.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // This click takes the selection off Effects. Since one tip has to stay selected, the choice
    // falls to the top entry.
    QTest::mouseClick(effects->rowView(), Qt::LeftButton, {}, QPoint(60, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return (list->selectedEntry()) == (static_cast<VXListEntryView *>(templates)); }, 5000));
}

// A tip chosen again, after another, is the one the pane shows (its panel stays in the pane,
// hidden, while another is shown).
TEST(InformationCatalog, ATipChosenAgainIsShownInsteadOfTheOneBefore)
{
    VXInformationCatalog catalog({QStringLiteral("Templates"), QStringLiteral("Effects"), QStringLiteral("Export")});
    catalog.showWindow();
    VXListView *list = catalog.infoList();
    ASSERT_NE(list, nullptr);
    auto *templates = entryNamed(list, QStringLiteral("Templates"));
    auto *effects = entryNamed(list, QStringLiteral("Effects"));
    auto *exportTip = entryNamed(list, QStringLiteral("Export"));
    ASSERT_TRUE(templates && effects && exportTip);
    // Templates is shown at the start and Effects comes up twice, so the second and fourth steps
    // return to panels that are already in the pane.
    for (VXInformationListEntry *chosen : {effects, templates, exportTip, effects}) {
        // Read before the click, so currentPanel() still names the tip about to be replaced.
        SCOPED_TRACE(chosen->infoName().toStdString() + " after " + catalog.currentPanel()->title().toStdString());
        // Apart, as a person's clicks are: not a double click on a row clicked before.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(chosen->rowView(), Qt::LeftButton, {}, QPoint(60, 20));
        ASSERT_TRUE(QTest::qWaitFor([&] { return catalog.currentPanel() == chosen->infoPanel(); }, 5000));
        // Looks at all three panels, since a former one left visible would share the pane with the
        // chosen one. isVisible() also needs the window to be open.
        for (VXInformationListEntry *tip : {templates, effects, exportTip})
            EXPECT_EQ(tip->infoPanel()->container()->isVisible(), tip == chosen) << tip->infoName().toStdString();
        EXPECT_EQ(catalog.outlet<QLabel>(QStringLiteral("infoTitle"))->text(), chosen->infoName());
    }
}

TEST(InformationCatalog, GetStartedAndClosing)
{
    VXInformationCatalog catalog({QStringLiteral("Export")});
    // The button can be asked for before showWindow() has been called.
    QAbstractButton *button = catalog.getStartedButton();
    ASSERT_NE(button, nullptr);
    catalog.showWindow();
    RecordingCatalogDelegate delegate;
    catalog.setDelegate(&delegate);
    QTest::mouseClick(button, Qt::LeftButton);
    // With a delegate set, the click is passed on and the window is left alone.
    EXPECT_EQ(delegate.started, 1);
    EXPECT_TRUE(catalog.window()->isVisible()) << "the delegate decides";

    catalog.setDelegate(nullptr);
    QTest::mouseClick(catalog.getStartedButton(), Qt::LeftButton);
    // Without a delegate Get Started closes the window, which is let go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !catalog.isWindowLoaded(); }, 5000));
    // The catalogue outlives its window, so showWindow() has to load a new one. The button fetched
    // at the top belonged to the old window and must not be used from here on.
    catalog.setDelegate(&delegate);
    catalog.showWindow();
    catalog.close();
    // The count is 1 and not 2, because the first closing happened while no delegate was set.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (delegate.closed) == (1); }, 5000));
}

TEST(InformationCatalog, AddedNamesComeLast)
{
    // Added through the class, without an instance; the shared catalogue lists the name after its
    // own.
    VXInformationCatalog::addInformation(QStringLiteral("Extra"));
    VXInformationCatalog &shared = VXInformationCatalog::sharedInformationCatalog();
    ASSERT_FALSE(shared.names().isEmpty());
    EXPECT_EQ(shared.names().first(), QStringLiteral("Templates"));
    EXPECT_EQ(shared.names().last(), QStringLiteral("Extra"));
    VXInformationCatalog::showSharedInformationCatalog();
    ASSERT_NE(shared.infoList(), nullptr);
    // Entries run from bottom to top, so front() is the lowest row, where the last name belongs.
    auto *bottom = qobject_cast<VXInformationListEntry *>(shared.infoList()->entries().front());
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->infoName(), QStringLiteral("Extra"));
    // The shared catalogue outlives the test, so its window would stay open without this.
    shared.forceCloseWindow();
}

TEST(InformationCatalog, TheDownloadButtonGoesToTheSelectedTip)
{
    // "Streamed" has a movie address to download from, "Written" only a text.
    QTemporaryDir folder;
    // The address is on the local machine, from where plain http is accepted. Nothing has to
    // answer there: having an address is enough for the button to be offered.
    helptest::writeFile(folder.path(), QStringLiteral("Streamed.url"), "http://127.0.0.1:9/Streamed.mov\n");
    helptest::writeFile(folder.path(), QStringLiteral("Written.html"), "<p>Text</p>");
    // Set before the catalogue is created, because its tips look for their files in this folder.
    VXInformationPanel::setInformationBundle(folder.path());
    // A download that starts and never reports back, which holds the panel in its downloading
    // state until it is cancelled and needs no network.
    struct NoDownload : VXMovieDownloader {
        void start(const QUrl &, const QString &, Listener *) override {}
        void cancel() override {}
    };
    // Without a factory no download is offered and the button would stay hidden, so it is
    // installed before a panel receives the button.
    VXMovieDownloader::setFactory([] { return std::make_unique<NoDownload>(); });
    {
        // The inner scope destroys the catalogue and its panels before the factory and the folder
        // are put back.
        VXInformationCatalog catalog({QStringLiteral("Streamed"), QStringLiteral("Written")});
        catalog.showWindow();
        VXListView *list = catalog.infoList();
        ASSERT_NE(list, nullptr);
        auto *button = catalog.outlet<QAbstractButton>(QStringLiteral("downloadButton"));
        ASSERT_NE(button, nullptr);
        auto *streamed = entryNamed(list, QStringLiteral("Streamed"));
        auto *written = entryNamed(list, QStringLiteral("Written"));
        ASSERT_TRUE(streamed && written);
        // Streamed is the first name and so selected on opening, which gives it the button without
        // a click.
        EXPECT_EQ(streamed->infoPanel()->downloadButton(), button);
        EXPECT_FALSE(button->isHidden());
        EXPECT_TRUE(button->isEnabled());

        QTest::mouseClick(written->rowView(), Qt::LeftButton, {}, QPoint(60, 20));
        ASSERT_TRUE(QTest::qWaitFor([&] { return catalog.currentPanel() == written->infoPanel(); }, 5000));
        EXPECT_EQ(streamed->infoPanel()->downloadButton(), nullptr);
        EXPECT_TRUE(button->isHidden());

        // Back again, and a download under way keeps the button disabled.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(streamed->rowView(), Qt::LeftButton, {}, QPoint(60, 20));
        ASSERT_TRUE(QTest::qWaitFor([&] { return catalog.currentPanel() == streamed->infoPanel(); }, 5000));
        EXPECT_FALSE(button->isHidden());
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(streamed->infoPanel()->isDownloading());
        EXPECT_FALSE(button->isEnabled());
        // Ends the pending download before the scope destroys the panel.
        streamed->infoPanel()->cancelDownload();
    }
    // An empty factory means that no loader is installed. The tips folder has to go back as well,
    // because the temporary one is deleted when the test returns.
    VXMovieDownloader::setFactory({});
    VXInformationPanel::setInformationBundle(platform::foundation::Bundle::main().path() + QStringLiteral("/Informations"));
}
