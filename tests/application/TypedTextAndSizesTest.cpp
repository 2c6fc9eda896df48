// A new text holder as a person makes it from the tool bar or the Insert menu: what is typed next
// goes into its text, and the numbers typed into its placement fields, however large, stay
// within what the canvas shows and memory holds, in the holder and in the saved document.
#include "ApplicationFixtures.h"
#include "MenuChoice.h"
#include "PanelAnswers.h"
#include "TemplateWindowFixture.h"

#include "application/holders/LMPlaceholderModel.h"

#include "library/panels/VXTextPanel.h"
#include "platform/controls/Button.h"
#include "platform/controls/TextField.h"
#include "platform/controls/TextView.h"

#include <QFile>
#include <QLineEdit>

#include <functional>

using namespace applicationtest;

namespace {

// The resident memory of this process in bytes, as the kernel counts it.
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

class TypedTextAndSizesTest : public TemplateWindowFixture {
protected:
    void SetUp() override
    {
        TemplateWindowFixture::SetUp();
        openTemplate(QStringLiteral("Blank - Classical"), false);
        if (HasFatalFailure())
            return;
        makeDocumentWindowActive();
    }
    // The holder the click on the tool bar's Text button adds, once it is the active one.
    LMTextholderView *textFromToolBar()
    {
        auto *button = window->findChild<QWidget *>(QStringLiteral("addTextButton"));
        EXPECT_TRUE(button && testsupport::spinEventLoopUntil([button] { return bool(isClickable(button)); }));
        const size_t before = theme->holders().size();
        EXPECT_TRUE(clickVisible(button));
        return newActiveText(before);
    }
    LMTextholderView *newActiveText(size_t before)
    {
        if (!testsupport::spinEventLoopUntil([this, before] { return theme->holders().size() == before + 1; }))
            return nullptr;
        auto *holder = dynamic_cast<LMTextholderView *>(theme->holders().back().get());
        EXPECT_TRUE(holder && testsupport::spinEventLoopUntil([holder] {
            return holder->isActive() && VXTextPanel::sharedTextPanel().isVisible();
        }));
        settleEvents();
        return holder;
    }
    // Typed into the placement field as the person types: a click into it, the number, Return.
    ::testing::AssertionResult typeInto(QWidget *panel, const char *name, const QString &number, bool pressReturn = true)
    {
        auto *field = panel->findChild<platform::controls::TextField *>(QLatin1String(name));
        if (!field)
            return ::testing::AssertionFailure() << "no field " << name;
        const ::testing::AssertionResult typed = typeIntoField(&field->editor(), number, pressReturn);
        settleEvents();
        return typed;
    }
};

}  // namespace

// Right after a text holder is added, from the tool bar's button or the Insert menu, the keyboard
// is in its text: a typed sentence follows the new holder's "Text", where the panel puts the
// cursor.
TEST_F(TypedTextAndSizesTest, ANewTextTakesTheSentenceTypedRightAfter)
{
    struct Case {
        const char *road;
        std::function<LMTextholderView *()> add;
        QString sentence;
    };
    const Case cases[] = {
        {"tool bar", [this] { return textFromToolBar(); }, QStringLiteral(" of the summer holidays at the lake")},
        {"Insert menu",
         [this]() -> LMTextholderView * {
             const size_t before = theme->holders().size();
             chooseFromMenu(window, QStringLiteral("menuInsert"), menuItem(QStringLiteral("actionAddText")));
             LMTextholderView *added = newActiveText(before);
             // The window system gives the window back the keyboard once the menu has closed,
             // which the offscreen platform leaves to the test.
             makeDocumentWindowActive();
             return added;
         },
         QStringLiteral(" with all of our friends")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.road);
        LMTextholderView *holder = c.add();
        ASSERT_TRUE(holder);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << "nothing has the keyboard";
        QTest::keyClicks(focus, c.sentence);
        settleEvents();
        const QString typed = QStringLiteral("Text") + c.sentence;
        EXPECT_EQ(holder->textPanelString(), typed) << "the keys went to " << describedWidget(focus).toStdString();
        EXPECT_EQ(VXTextPanel::sharedTextPanel().inputField()->toPlainText(), typed);
    }
}

// The numbers and their like typed into each placement field of a text holder: the
// holder keeps sides of at most four canvases, a centre from which the largest holder still
// reaches the canvas, a depth the camera shows and a turn within a full one; it draws them
// without running the memory away, and a number typed without Return and then saved is saved
// as bounded as the holder keeps it.
TEST_F(TypedTextAndSizesTest, NumbersTypedIntoThePlacementFieldsStayOnTheCanvasAndInsideMemory)
{
    LMTextholderView *holder = textFromToolBar();
    ASSERT_TRUE(holder);
    // Let go by a click beside the canvas, so that a click on its row opens the row.
    auto *backdrop = window->findChild<QWidget *>(QStringLiteral("shadowView"));
    ASSERT_TRUE(backdrop);
    ASSERT_TRUE(clickVisible(backdrop, theme->canvasView()->mapTo(backdrop, QPoint(-8, -8))));
    ASSERT_TRUE(testsupport::spinEventLoopUntil([holder] { return !holder->isActive(); }));
    QWidget *panel = openPlacement(holder);
    ASSERT_TRUE(panel);
    const double largest = LMPlaceholderModel::maximalSize;
    struct Case {
        const char *field;
        const char *typed;
        std::function<double()> value;
        double least, most;
    };
    const Case cases[] = {
        {"sizeWidthTF", "99999", [holder] { return holder->size().width(); }, largest, largest},
        {"sizeHeightTF", "99999", [holder] { return holder->size().height(); }, largest, largest},
        {"sizeWidthTF", "300", [holder] { return holder->size().width(); }, 3, 3},
        {"sizeHeightTF", "-99999", [holder] { return holder->size().height(); }, 0.02, 0.02},
        {"positionXTF", "99999", [holder] { return holder->positionX(); }, 1 + largest / 2, 1 + largest / 2},
        {"positionYTF", "-99999", [holder] { return holder->positionY(); }, -largest / 2, -largest / 2},
        {"positionZTF", "99999", [holder] { return holder->positionZ(); }, 0, 4},
        {"rotationZTF", "99999", [holder] { return holder->rotationZ(); }, 0, 359.99},
        {"sizeHeightTF", "99999", [holder] { return holder->size().height(); }, largest, largest},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        ASSERT_TRUE(typeInto(panel, c.field, QString::fromLatin1(c.typed)));
        EXPECT_GE(c.value(), c.least - 1e-9);
        EXPECT_LE(c.value(), c.most + 1e-9);
    }
    // Kept proportions: a typed width brings the height along, neither past the largest side.
    auto *keep = panel->findChild<platform::controls::Button *>(QStringLiteral("proportionalButton"));
    ASSERT_TRUE(keep);
    ASSERT_TRUE(clickVisible(keep));
    settleEvents();
    ASSERT_TRUE(holder->proportional());
    ASSERT_TRUE(typeInto(panel, "proportionalWidthTF", QStringLiteral("99999")));
    EXPECT_LE(holder->size().width(), largest + 1e-9);
    EXPECT_LE(holder->size().height(), largest + 1e-9);
    ASSERT_TRUE(clickVisible(keep));
    settleEvents();

    // The largest holder is drawn, and the program stays far below two gigabytes.
    ASSERT_TRUE(testsupport::spinEventLoopUntil([holder] {
        return !holder->renderer().isBusy() && !holder->imageLayer()->contents().isNull();
    }));
    EXPECT_LT(residentBytes(), qint64(2) << 30);

    // Typed without Return, then saved by Ctrl+S: the document keeps only bounded numbers.
    ASSERT_TRUE(typeInto(panel, "sizeWidthTF", QStringLiteral("99999"), false));
    const QString saved = folder.filePath(QStringLiteral("Typed.Quorvanta"));
    {
        const auto answer = typeIntoNextPanel(saved);
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return answer->answered; })) << "no save panel";
    }
    ASSERT_TRUE(testsupport::spinEventLoopUntil([this, &saved] {
        return QFileInfo::exists(saved + QStringLiteral("/Description.plist")) && !document->isDocumentEdited();
    }));
    const QVariantList holders = readPackageDescription(saved).value(QStringLiteral("Placeholders")).toList();
    ASSERT_EQ(holders.size(), 1);
    const QVariantMap description = holders.first().toMap();
    for (const char *key : {"size.width", "size.height"}) {
        EXPECT_LE(description.value(QLatin1String(key)).toDouble(), largest) << key;
        EXPECT_GE(description.value(QLatin1String(key)).toDouble(), 0.02) << key;
    }
    for (const char *key : {"location.x", "location.y"}) {
        EXPECT_LE(description.value(QLatin1String(key)).toDouble(), 1 + largest / 2) << key;
        EXPECT_GE(description.value(QLatin1String(key)).toDouble(), -largest / 2) << key;
    }
}
