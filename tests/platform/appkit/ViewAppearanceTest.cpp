#include "platform/appkit/Appearance.h"
#include "platform/appkit/SystemColors.h"
#include "platform/appkit/ViewAppearance.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/imaging/QColorBridge.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QWidget>

using namespace platform::appkit;
using platform::foundation::Color;

namespace {

// Runs with a light desktop decided by Qt's palette alone.
class ViewAppearanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        m_original = QApplication::palette();
        Appearance::shared().usePortalConnection(QString());
        QPalette light = m_original;
        light.setColor(QPalette::Window, QColor(236, 236, 236));
        QApplication::setPalette(light);
        ASSERT_FALSE(Appearance::shared().isDark());
    }
    void TearDown() override { QApplication::setPalette(m_original); }

private:
    QPalette m_original;
};

TEST_F(ViewAppearanceTest, ALookIsInheritedDownTheTreeAndGivesQtWidgetsItsPalette)
{
    QWidget window;
    auto *middle = new QWidget(&window);
    auto *leaf = new QWidget(middle);
    EXPECT_EQ(ViewAppearance::effective(*leaf), Appearance::Kind::light);

    ViewAppearance::set(window, Appearance::Kind::dark);
    EXPECT_EQ(ViewAppearance::own(*leaf), std::nullopt);
    EXPECT_EQ(ViewAppearance::effective(*leaf), Appearance::Kind::dark);
    EXPECT_LT(leaf->palette().color(QPalette::Window).lightnessF(), 0.5);
    EXPECT_GT(leaf->palette().color(QPalette::WindowText).lightnessF(), 0.5);

    ViewAppearance::set(*middle, Appearance::Kind::light);
    EXPECT_EQ(ViewAppearance::effective(*leaf), Appearance::Kind::light);
    EXPECT_GT(leaf->palette().color(QPalette::Window).lightnessF(), 0.5);

    // Cleared looks give the inherited look and palette back.
    ViewAppearance::set(*middle, std::nullopt);
    ViewAppearance::set(window, std::nullopt);
    EXPECT_EQ(ViewAppearance::effective(*leaf), Appearance::Kind::light);
    EXPECT_EQ(leaf->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Window));
}

TEST_F(ViewAppearanceTest, TheSystemCatalogueAnswersOnlyForTheDesktopsOwnLook)
{
    const Color desktopWindow = platform::imaging::colorFromQColor(QApplication::palette().color(QPalette::Window));
    const QString window = QStringLiteral("windowBackgroundColor");
    EXPECT_EQ(SystemColors::catalogue(window, Appearance::Kind::light), desktopWindow);
    EXPECT_FALSE(SystemColors::catalogue(window, Appearance::Kind::dark).isValid());
    EXPECT_FALSE(SystemColors::catalogue(QStringLiteral("findHighlightColor"), Appearance::Kind::light).isValid());
    // Named colours always have a value: the desktop's where it agrees, else the table's.
    EXPECT_EQ(SystemColors::named(window, Appearance::Kind::light), desktopWindow);
    EXPECT_LT(platform::imaging::toQColor(SystemColors::named(window, Appearance::Kind::dark)).lightnessF(), 0.5);
    EXPECT_TRUE(SystemColors::named(QStringLiteral("systemGreenColor"), Appearance::Kind::dark).isValid());
    EXPECT_FALSE(SystemColors::named(QStringLiteral("noSuchColor"), Appearance::Kind::light).isValid());
}

TEST_F(ViewAppearanceTest, AHighlightChangeIsTheDesktopsAccentChange)
{
    using platform::foundation::NotificationCenter;
    int accents = 0;
    int looks = 0;
    auto accent = NotificationCenter::defaultCenter().addObserver(Appearance::accentDidChangeNotification(),
                                                                  &Appearance::shared(), [&](const auto &) { ++accents; });
    auto look = NotificationCenter::defaultCenter().addObserver(Appearance::didChangeNotification(),
                                                                &Appearance::shared(), [&](const auto &) { ++looks; });
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Highlight, QColor(200, 30, 90));
    QApplication::setPalette(palette);
    palette.setColor(QPalette::ToolTipBase, QColor(1, 2, 3));
    QApplication::setPalette(palette);
    EXPECT_EQ(accents, 1);
    EXPECT_EQ(looks, 0);
    NotificationCenter::defaultCenter().removeObserver(accent);
    NotificationCenter::defaultCenter().removeObserver(look);
}

}  // namespace
