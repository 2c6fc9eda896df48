#include "EffectTestFilter.h"

#include "library/effects/VXEffectPicker.h"
#include "library/effects/VXEffectsCatalog.h"
#include "platform/appkit/Menu.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every callback as text: "preview:<name>", "select:<name>", with "-" for none.
class RecordingDelegate : public VXEffectPickerDelegate {
public:
    void effectPickerPreviewing(VXEffectPicker *, std::unique_ptr<VXEffect> effect) override
    {
        calls << QStringLiteral("preview:") + (effect ? effect->name() : QStringLiteral("-"));
    }
    void effectPickerDidSelectEffect(VXEffectPicker *, std::unique_ptr<VXEffect> effect) override
    {
        calls << QStringLiteral("select:") + (effect ? effect->name() : QStringLiteral("-"));
    }
    QStringList calls;
};

class EffectPicker : public ::testing::Test {
protected:
    void SetUp() override { EffectTestFilter::registerOnce(); }

    // Shows the picker over a view and, once the menu is open, runs the steps on it; then lets
    // the deferred close check run.
    QStringList show(const std::function<void(QMenu *)> &steps)
    {
        QWidget window;
        window.resize(300, 200);
        window.show();
        RecordingDelegate delegate;
        QTimer::singleShot(50, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            steps(menu);
        });
        picker.showPickerOver(&window, &window, &delegate);
        waitForTheChoice(delegate);
        return delegate.calls;
    }

    // The choice, an empty one included, is told once the menu's close has been looked at,
    // after the menu returns: waited for as the event it is, however slow the machine.
    static void waitForTheChoice(const RecordingDelegate &delegate)
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&delegate] { return !delegate.calls.isEmpty() && delegate.calls.last().startsWith(QLatin1String("select:")); },
            60000));
    }

    static QPoint centreOf(QMenu *menu, int index) { return menu->actionGeometry(menu->actions().at(index)).center(); }

    VXEffectsCatalog catalogue{{testEffectEntry(QStringLiteral("blur")), testEffectEntry(QStringLiteral("Sepia")),
                                testEffectEntry(QStringLiteral("Frame")), testEffectEntry(QStringLiteral("glow & shine"))}};
    VXEffectPicker picker{catalogue};
};

}  // namespace

TEST_F(EffectPicker, ListsNamesInCaseSensitiveOrder)
{
    EXPECT_EQ(picker.effectDisplayNames(),
              (QStringList{QStringLiteral("Frame"), QStringLiteral("Sepia"), QStringLiteral("blur"), QStringLiteral("glow & shine")}));
    QStringList titles;
    for (QAction *item : picker.listMenu()->actions())
        titles << item->iconText();
    // The shown titles are the names themselves, an ampersand included.
    EXPECT_EQ(titles, picker.effectDisplayNames());
}

TEST_F(EffectPicker, ChoosingSendsPreviewsThenExactlyOneChoice)
{
    const QStringList calls = show([](QMenu *menu) {
        QTest::mouseMove(menu, centreOf(menu, 0));
        QTest::mouseMove(menu, centreOf(menu, 3));
        QTest::mouseClick(menu, Qt::LeftButton, {}, centreOf(menu, 3));
    });
    EXPECT_EQ(calls, (QStringList{QStringLiteral("preview:Frame"), QStringLiteral("preview:glow & shine"),
                                  QStringLiteral("select:glow & shine")}));
}

TEST_F(EffectPicker, DismissingSendsOneEmptyChoiceAndLeavingTheItemsAnEmptyPreview)
{
    const QStringList calls = show([](QMenu *menu) {
        QTest::mouseMove(menu, centreOf(menu, 1));
        QTest::mouseMove(menu, QPoint(menu->width() + 40, menu->height() + 40));
        QTest::qWait(10);
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    EXPECT_EQ(calls, (QStringList{QStringLiteral("preview:Sepia"), QStringLiteral("preview:-"), QStringLiteral("select:-")}));
}

// A letter goes to the next effect whose name starts with it, in either case, round from the end;
// each one reached is previewed, and Return chooses the one reached.
TEST_F(EffectPicker, ALetterGoesToTheEffectsStartingWithItAndReturnChooses)
{
    QStringList reached;
    const QStringList calls = show([&reached](QMenu *menu) {
        for (const Qt::Key key : {Qt::Key_G, Qt::Key_B, Qt::Key_S, Qt::Key_F, Qt::Key_X, Qt::Key_S}) {
            QTest::keyClick(menu, key);
            reached << (menu->activeAction() ? menu->activeAction()->iconText() : QString());
        }
        QTest::keyClick(menu, Qt::Key_Return);
        // Put away all the same, so that a failing test does not wait for ever.
        if (menu->isVisible())
            menu->close();
    });
    EXPECT_EQ(reached, (QStringList{QStringLiteral("glow & shine"), QStringLiteral("blur"), QStringLiteral("Sepia"), QStringLiteral("Frame"),
                                    QStringLiteral("Frame"), QStringLiteral("Sepia")}));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("preview:glow & shine"), QStringLiteral("preview:blur"), QStringLiteral("preview:Sepia"),
                                  QStringLiteral("preview:Frame"), QStringLiteral("preview:Sepia"), QStringLiteral("select:Sepia")}));
}

TEST_F(EffectPicker, AnEmptyCatalogueGivesAnEmptyMenuThatReportsNoChoice)
{
    VXEffectsCatalog empty{QVariantList{}};
    VXEffectPicker emptyPicker{empty};
    EXPECT_TRUE(emptyPicker.listMenu()->actions().isEmpty());
    QWidget window;
    window.show();
    RecordingDelegate delegate;
    QTimer::singleShot(50, [] {
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
    });
    emptyPicker.showPickerOver(&window, &window, &delegate);
    waitForTheChoice(delegate);
    EXPECT_EQ(delegate.calls, QStringList{QStringLiteral("select:-")});
}
