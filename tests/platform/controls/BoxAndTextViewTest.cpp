#include "ControlsFixture.h"

#include "platform/controls/Box.h"
#include "platform/controls/TextView.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTest>

using namespace platform::controls;

using BoxTest = ControlsFixture;

TEST_F(BoxTest, TheTitleSitsAboveTheBorderAndTheContentInsideIt)
{
    auto *options = outlet<Box>("optionsBox");
    EXPECT_EQ(options->title(), QStringLiteral("Options"));
    const QRectF title = options->titleRect();
    const QRectF border = options->borderRect();
    EXPECT_FALSE(title.isEmpty());
    EXPECT_LE(title.bottom(), border.top());
    EXPECT_TRUE(border.contains(options->contentRect()));
    EXPECT_DOUBLE_EQ(border.bottom(), options->height());

    QFont large = options->font();
    large.setPointSizeF(30);
    options->setTitleFont(large);
    EXPECT_GT(options->titleRect().height(), title.height()) << "the title font sizes the title";

    options->setTitlePosition(Box::TitlePosition::NoTitle);
    EXPECT_TRUE(options->titleRect().isEmpty());
    EXPECT_EQ(options->borderRect(), options->bounds());
}

using TextViewTest = ControlsFixture;

TEST_F(TextViewTest, TheTextColourReplacesTheColoursOfALoadedDocument)
{
    auto *notes = outlet<TextView>("notesView");
    EXPECT_EQ(notes->string(), QStringLiteral("Notes"));
    EXPECT_EQ(notes->textColour(), QColor(0, 120, 0));

    QTemporaryDir folder;
    const QString package = folder.filePath(QStringLiteral("Welcome.rtfd"));
    ASSERT_TRUE(QDir().mkpath(package));
    QFile text(package + QStringLiteral("/TXT.html"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("<p><span style='color:#ff0000'>Red</span> words</p>");
    text.close();

    ASSERT_TRUE(notes->readRTFDFromFile(package));
    EXPECT_EQ(notes->string(), QStringLiteral("Red words"));
    QTextCursor first(notes->document());
    first.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(first.charFormat().foreground().color(), QColor(0, 120, 0));

    EXPECT_FALSE(notes->readRTFDFromFile(folder.filePath(QStringLiteral("missing.html"))));
    EXPECT_EQ(notes->string(), QStringLiteral("Red words")) << "a file that cannot be read changes nothing";

    notes->setBackgroundColour(QColor(20, 20, 20));
    EXPECT_EQ(notes->backgroundColour(), QColor(20, 20, 20));
}

// With its own undo switched off, the view leaves Ctrl+Z and Ctrl+Shift+Z to its window's Edit
// menu, whose history takes the typing back; with it on, the view takes its own typing back.
TEST_F(TextViewTest, WithoutItsOwnUndoTheUndoAndRedoKeysReachTheWindowsMenu)
{
    QMainWindow window;
    QMenu *edit = window.menuBar()->addMenu(QStringLiteral("Edit"));
    int undone = 0, redone = 0;
    // The keys of the program's Edit menu.
    edit->addAction(QStringLiteral("Undo"), QKeySequence(QStringLiteral("Ctrl+Z")), [&undone] { ++undone; });
    edit->addAction(QStringLiteral("Redo"), QKeySequence(QStringLiteral("Ctrl+Shift+Z")), [&redone] { ++redone; });
    auto *view = new TextView;
    window.setCentralWidget(view);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    view->setFocus();

    QTest::keyClicks(view, QStringLiteral("words"));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 0);
    EXPECT_EQ(view->string(), QString());

    view->setUndoRedoEnabled(false);
    QTest::keyClicks(view, QStringLiteral("words"));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone, 1);
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(redone, 1);
    EXPECT_EQ(view->string(), QStringLiteral("words"));
}
