#include "library/interface/VXMenuTranslationController.h"
#include "library/interface/VXTranslatingBox.h"
#include "library/interface/VXTranslatingButton.h"
#include "library/interface/VXTranslatingSegmentedControl.h"

#include "platform/foundation/Bundle.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

using platform::foundation::Bundle;

namespace {

// "Main" > "File" > { "Open", "Export" > { "As Picture", "Unknown" } }, a separator, "Quit".
struct MenuTree {
    MenuTree()
    {
        main.setTitle(QStringLiteral("Main"));
        file = main.addMenu(QStringLiteral("File"));
        open = file->addAction(QStringLiteral("Open"));
        exportMenu = file->addMenu(QStringLiteral("Export"));
        picture = exportMenu->addAction(QStringLiteral("As Picture"));
        unknown = exportMenu->addAction(QStringLiteral("Unknown"));
        main.addSeparator();
        quit = main.addAction(QStringLiteral("Quit"));
    }

    QStringList titles() const
    {
        return {main.title(), file->title(), open->text(), exportMenu->title(), picture->text(), unknown->text(),
                quit->text()};
    }

    QMenu main;
    QMenu *file;
    QAction *open;
    QMenu *exportMenu;
    QAction *picture;
    QAction *unknown;
    QAction *quit;
};

const QStringList englishTitles{QStringLiteral("Main"), QStringLiteral("File"), QStringLiteral("Open"),
                                QStringLiteral("Export"), QStringLiteral("As Picture"), QStringLiteral("Unknown"),
                                QStringLiteral("Quit")};

class MenuTranslation : public ::testing::Test {
protected:
    void TearDown() override { Bundle::setPreferredLanguages({}); }

    Bundle fixture{testsupport::testDataPath(QStringLiteral("ResourceBundle"))};
};

}  // namespace

TEST_F(MenuTranslation, TranslatesEveryLevelOnce)
{
    Bundle::setPreferredLanguages({QStringLiteral("de")});
    MenuTree tree;
    VXMenuTranslationController controller;
    controller.setBundle(&fixture);
    controller.setMenu(&tree.main);
    EXPECT_EQ(controller.tableName(), QStringLiteral("Menu"));
    controller.translate();
    EXPECT_EQ(tree.titles(), (QStringList{QStringLiteral("Haupt"), QStringLiteral("Ablage"), QStringLiteral("Öffnen"),
                                          QStringLiteral("Exportieren"), QStringLiteral("Als Bild"),
                                          QStringLiteral("Unknown"), QStringLiteral("Quit")}));
}

TEST_F(MenuTranslation, EnglishOrMissingTablesChangeNothing)
{
    const struct {
        QStringList languages;
        QString table;
        const char *why;
    } cases[] = {
        {{QStringLiteral("en")}, QStringLiteral("Menu"), "the English table, even where it has entries"},
        {{QStringLiteral("de")}, QStringLiteral("NoSuchTable"), "no table"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        Bundle::setPreferredLanguages(c.languages);
        MenuTree tree;
        VXMenuTranslationController controller;
        controller.setBundle(&fixture);
        controller.setTableName(c.table);
        EXPECT_EQ(controller.tableName(), std::nullopt);
        controller.translateMenu(&tree.main);
        EXPECT_EQ(tree.titles(), englishTitles);
    }
}

TEST_F(MenuTranslation, SharedControllersAndReleaseAfterLoading)
{
    EXPECT_EQ(&VXMenuTranslationController::sharedControllerForTable(QStringLiteral("Menu")),
              &VXMenuTranslationController::sharedControllerForTable(QStringLiteral("Menu")));
    EXPECT_EQ(VXMenuTranslationController::sharedControllerForTable(QStringLiteral("Controls")).tableName(),
              std::nullopt);  // the main bundle's tables are English
    MenuTree tree;
    VXMenuTranslationController::translateMenu(&tree.main, QStringLiteral("Menu"));
    EXPECT_EQ(tree.titles(), englishTitles);

    Bundle::setPreferredLanguages({QStringLiteral("de")});
    MenuTree loaded;
    QPointer<VXMenuTranslationController> controller = new VXMenuTranslationController;
    controller->setBundle(&fixture);
    controller->setMenu(&loaded.main);
    controller->setReleaseWhenDone(true);
    controller->awakeFromNib();
    EXPECT_EQ(loaded.main.title(), QStringLiteral("Haupt"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(controller.isNull());
}

TEST(TranslatingControls, TitlesAndToolTipsGoThroughTheControlsTable)
{
    const struct {
        const char *title;
        const char *toolTip;
        const char *expectedTitle;
        const char *expectedToolTip;
    } cases[] = {
        {"Could not open image in %@", "The document %@ does not exist.", "Could not open image in %1",
         "The document %1 does not exist."},
        {"Unknown title", "", "Unknown title", ""},
        {"", "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        VXTranslatingButton button(QString::fromUtf8(c.title));
        button.setToolTip(QString::fromUtf8(c.toolTip));
        button.awakeFromNib();
        EXPECT_EQ(button.text(), QString::fromUtf8(c.expectedTitle));
        EXPECT_EQ(button.toolTip(), QString::fromUtf8(c.expectedToolTip));

        VXTranslatingBox box(QString::fromUtf8(c.title));
        box.setToolTip(QString::fromUtf8(c.toolTip));
        box.awakeFromNib();
        EXPECT_EQ(box.title(), QString::fromUtf8(c.expectedTitle));
        EXPECT_EQ(box.toolTip(), QString::fromUtf8(c.expectedToolTip));
    }
}

TEST(TranslatingControls, SegmentsAreTranslatedFirstToLast)
{
    VXTranslatingSegmentedControl four;
    four.setLabels({QStringLiteral("Could not open image in %@"), QStringLiteral("Left"), QString(),
                    QStringLiteral("The document %@ does not exist.")});
    four.awakeFromNib();
    EXPECT_EQ(four.labels(), (QStringList{QStringLiteral("Could not open image in %1"), QStringLiteral("Left"),
                                          QString(), QStringLiteral("The document %1 does not exist.")}));

    VXTranslatingSegmentedControl none;
    none.awakeFromNib();
    EXPECT_EQ(none.segmentCount(), 0);
}
