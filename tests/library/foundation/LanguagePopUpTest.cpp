#include "library/controls/VXLanguagePopUpButton.h"

#include "Tessarine/foundation/DesktopProgram.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QMenu>
#include <QTest>

namespace {

using platform::foundation::UserDefaults;

// Sets the desktop's preferred languages and the country setting, and tells the program its
// locale changed, as the desktop would; restores everything afterwards.
class LanguagePopUp : public ::testing::Test {
protected:
    void SetUp() override { m_savedLanguage = qgetenv("LANGUAGE"); }
    void TearDown() override
    {
        UserDefaults::standard().removeObject(VXLanguagePopUpButton::ignoreCountryKey());
        qputenv("LANGUAGE", m_savedLanguage);
        VXLanguagePopUpButton::updateLanguages();
    }
    static void prefer(const char *languages, bool ignoreCountry)
    {
        VXLanguagePopUpButton::languageIDs();  // the class registers its defaults first
        UserDefaults::standard().setBool(ignoreCountry, VXLanguagePopUpButton::ignoreCountryKey());
        qputenv("LANGUAGE", languages);
        QEvent changed(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &changed);
    }

private:
    QByteArray m_savedLanguage;
};

QString nameIn(const char *id)
{
    return QLocale(QString::fromLatin1(id)).nativeLanguageName();
}

TEST_F(LanguagePopUp, TheListFollowsTheDesktopsLanguagesWithAndWithoutCountries)
{
    VXLanguagePopUpButton::languageIDs();
    int notices = 0;
    auto &centre = platform::foundation::NotificationCenter::defaultCenter();
    const auto token = centre.addObserver(VXLanguagePopUpButton::languagesHaveChangedNotification(), {},
                                          [&notices](const auto &) { ++notices; });

    prefer("de_CH:en_US:fr", true);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(VXLanguagePopUpButton::languageIDs(), QStringList({"", "de", "en", "fr"}));
    EXPECT_EQ(VXLanguagePopUpButton::languageNames(),
              QStringList({"Unknown", nameIn("de"), nameIn("en"), nameIn("fr")}));

    prefer("de_CH:en_US:fr", false);
    EXPECT_EQ(VXLanguagePopUpButton::languageIDs(), QStringList({"", "de-CH", "en-US", "fr"}));
    const QLocale swiss(QStringLiteral("de-CH"));
    EXPECT_EQ(VXLanguagePopUpButton::languageNames()[1],
              QStringLiteral("%1 (%2)").arg(swiss.nativeLanguageName(), swiss.nativeTerritoryName()));

    prefer("en_US:en_GB", true);
    EXPECT_EQ(VXLanguagePopUpButton::languageIDs(), QStringList({"", "en", "en"})) << "no duplicate check";
    centre.removeObserver(token);
}

TEST_F(LanguagePopUp, IdentifiersMatchByContainmentAndAnythingElseSelectsUnknown)
{
    prefer("de_CH:en_US:fr", true);
    VXLanguagePopUpButton button;
    EXPECT_EQ(button.itemTitles().last(), QStringLiteral("Add more languages ..."));
    EXPECT_FALSE(button.lastItem()->isEnabled()) << "no common language settings to open here";

    struct Case {
        const char *wanted;
        const char *selected;
    };
    for (const Case &c : {Case{"fr", "fr"}, Case{"en-AU", "en"}, Case{"ja", ""}, Case{"d", "de"}}) {
        button.setSelectedID(QString::fromLatin1(c.wanted));
        EXPECT_EQ(button.selectedID(), QString::fromLatin1(c.selected)) << c.wanted;
    }
    button.setSelectedID(QStringLiteral("ja"));
    EXPECT_EQ(button.titleOfSelectedItem(), QStringLiteral("Unknown"));
    button.selectItemWithTag(17);
    EXPECT_EQ(button.selectedTag(), 0) << "out of range selects entry 0";
    button.selectItemWithTitle(nameIn("fr"));
    EXPECT_EQ(button.selectedID(), QStringLiteral("fr"));
}

TEST_F(LanguagePopUp, ALocaleChangeRebuildsEveryMenuAndKeepsTheChoice)
{
    prefer("en_US:fr", true);
    VXLanguagePopUpButton button;
    QMenu further;
    button.addMenu(&further);
    button.setSelectedID(QStringLiteral("fr"));
    auto checked = [&further] {
        QStringList titles;
        for (QAction *item : further.actions())
            if (item->isChecked())
                titles.append(item->text());
        return titles;
    };
    EXPECT_EQ(checked(), QStringList({nameIn("fr")}));

    prefer("de_DE:fr:en_US", true);
    EXPECT_EQ(button.selectedID(), QStringLiteral("fr")) << "the choice is kept";
    EXPECT_EQ(button.numberOfItems(), 4 + 2);
    EXPECT_EQ(button.itemTitles()[1], nameIn("de"));
    EXPECT_EQ(checked(), QStringList({nameIn("fr")}));
    EXPECT_EQ(further.actions().size(), 4 + 2);

    prefer("en_US", true);
    EXPECT_EQ(button.selectedID(), QString()) << "a language no longer listed falls back to entry 0";
}

// The last item opens the desktop's language settings where it has them, by a click in the menu,
// and leaves entry 0 selected.
TEST_F(LanguagePopUp, AddMoreLanguagesOpensTheDesktopsLanguageSettings)
{
    using Tessarine::DesktopProgram;
    prefer("en_US:fr", true);
    QList<DesktopProgram> started;
    DesktopProgram::setStarter([&started](const DesktopProgram &program) { return started.append(program), true; });
    DesktopProgram::setFinder([](const QString &) { return QString(); });
    {
        VXLanguagePopUpButton without;
        EXPECT_FALSE(without.itemArray().last()->isEnabled()) << "no settings to open";
    }
    DesktopProgram::setFinder([](const QString &name) {
        return name == QLatin1String("gnome-control-center") ? QStringLiteral("/usr/bin/gnome-control-center") : QString();
    });
    QWidget window;
    auto *button = new VXLanguagePopUpButton(&window);
    button->setGeometry(0, 0, 200, 24);
    window.resize(220, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    button->setSelectedID(QStringLiteral("fr"));
    QAction *more = button->itemArray().last();
    ASSERT_EQ(more->text(), QStringLiteral("Add more languages ..."));
    ASSERT_TRUE(more->isEnabled());

    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(button->isMenuOpen());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button->menu()));
    QTest::mouseClick(&button->menu(), Qt::LeftButton, {}, button->menu().actionGeometry(more).center());
    DesktopProgram::setFinder({});
    DesktopProgram::setStarter({});
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].program, QStringLiteral("/usr/bin/gnome-control-center"));
    EXPECT_EQ(started[0].arguments, QStringList{QStringLiteral("region")});
    EXPECT_EQ(button->indexOfSelectedItem(), 0);
}

}  // namespace
