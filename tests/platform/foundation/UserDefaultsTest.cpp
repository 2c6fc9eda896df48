/*
 * Exercises a store of user settings, the property list files behind it, its observers, and a
 * controller that binds to it by key path. A read takes the stored value first and falls back on
 * the registered one; only stored values go to the file, on the next event loop pass, on
 * synchronize() or when the store is destroyed. The fixture redirects the configuration folder
 * through the environment, so a test creates its stores after SetUp and they are gone before
 * TearDown. Bad files, refused values and failed saves are reported in the log, which the tests
 * capture.
 */
#include "platform/foundation/DefaultsController.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QTemporaryDir>

#include <memory>

using platform::foundation::DefaultsController;
using platform::foundation::LogCapture;
using platform::foundation::PropertyList;
using platform::foundation::UserDefaults;

namespace {

// Points the user's configuration folder at a fresh temporary folder for each test.
class UserDefaultsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_folder.path().toUtf8());
    }
    void TearDown() override
    {
        // Null means that the variable was not set at all; putting back an empty value instead
        // would leave it set.
        if (m_previous.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_previous);
    }

    // With an empty name this is the folder itself with a trailing slash, which two tests below
    // rely on.
    QString configPath(const QString &name) const { return m_folder.path() + QStringLiteral("/Quorvanta/") + name; }
    // Reads the file directly, past any live store. A file that does not hold a dictionary comes
    // out as an empty map, so a missing key alone does not prove that the file was written.
    QVariantMap storedFile(const QString &name) const
    {
        return PropertyList::readFile(configPath(name)).value_or(QVariant()).toMap();
    }

    // Deleted with the fixture, after the stores local to a test have saved into it.
    QTemporaryDir m_folder;
    QByteArray m_previous;
};

}  // namespace

TEST_F(UserDefaultsTest, TypedGettersConvertAsThePlatformDoes)
{
    UserDefaults defaults(QStringLiteral("Typed"));
    defaults.registerDefaults({
        {"true", true}, {"false", false}, {"zero", 0}, {"two", 2}, {"half", 2.5}, {"negativeHalf", -2.5},
        {"YES", "YES"}, {"yes", "yes"}, {"trueText", "true"}, {"no", "no"}, {"zeroText", "0"}, {"paddedOne", " +01"},
        {"px", "12px"}, {"exponent", " -3.5e1"}, {"word", "abc"}, {"data", QByteArray("x")},
        {"list", QVariantList{1}}, {"huge", 1e300},
    });
    struct Case {
        const char *key;
        bool boolean;
        qint64 integer;
        double real;
        QString text;
    };
    // The getters judge the same value separately: "YES" is true yet 0 as a number, while "12px"
    // is true, gives its leading 12 and stays whole as text. " -3.5e1" is -3.5 times 10, so -35.
    // Fractions are cut toward zero, 2.5 to 2 and -2.5 to -2, and 1e300 stops at the largest
    // qint64. Data, lists and missing keys give false, 0 and empty text.
    const Case cases[] = {
        {"true", true, 1, 1.0, "1"},
        {"false", false, 0, 0.0, "0"},
        {"zero", false, 0, 0.0, "0"},
        {"two", true, 2, 2.0, "2"},
        {"half", true, 2, 2.5, "2.5"},
        {"negativeHalf", true, -2, -2.5, "-2.5"},
        {"YES", true, 0, 0.0, "YES"},
        {"yes", true, 0, 0.0, "yes"},
        {"trueText", true, 0, 0.0, "true"},
        {"no", false, 0, 0.0, "no"},
        {"zeroText", false, 0, 0.0, "0"},
        {"paddedOne", true, 1, 1.0, " +01"},
        {"px", true, 12, 12.0, "12px"},
        {"exponent", true, -35, -35.0, " -3.5e1"},
        {"word", false, 0, 0.0, "abc"},
        {"data", false, 0, 0.0, ""},
        {"list", false, 0, 0.0, ""},
        {"huge", true, std::numeric_limits<qint64>::max(), 1e300, "1e+300"},
        {"missing", false, 0, 0.0, ""},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(defaults.boolForKey(key), c.boolean) << c.key;
        EXPECT_EQ(defaults.integerForKey(key), c.integer) << c.key;
        EXPECT_DOUBLE_EQ(defaults.doubleForKey(key), c.real) << c.key;
        EXPECT_EQ(defaults.stringForKey(key), c.text) << c.key;
    }
}

TEST_F(UserDefaultsTest, ContainerGettersGiveEmptyForOtherKinds)
{
    UserDefaults defaults(QStringLiteral("Containers"));
    defaults.registerDefaults({
        {"data", QByteArray("\x01\x02", 2)},
        {"strings", QVariantList{"a", "b"}},
        {"mixed", QVariantList{"a", 1}},
        {"dictionary", QVariantMap{{"k", 1}}},
        {"text", "abc"},
    });
    EXPECT_EQ(defaults.dataForKey("data"), QByteArray("\x01\x02", 2));
    EXPECT_TRUE(defaults.dataForKey("text").isEmpty());
    EXPECT_EQ(defaults.stringArrayForKey("strings"), (QStringList{"a", "b"}));
    // All or nothing: the number in the list makes the whole result empty, while arrayForKey below
    // returns both elements.
    EXPECT_TRUE(defaults.stringArrayForKey("mixed").isEmpty());
    EXPECT_EQ(defaults.arrayForKey("mixed").size(), 2);
    EXPECT_TRUE(defaults.arrayForKey("dictionary").isEmpty());
    EXPECT_EQ(defaults.dictionaryForKey("dictionary").value("k"), 1);
    EXPECT_TRUE(defaults.dictionaryForKey("strings").isEmpty());
    // An invalid value is how a missing key is told apart from one that holds something empty.
    EXPECT_FALSE(defaults.objectForKey("missing").isValid());
}

TEST_F(UserDefaultsTest, StoredValuesPersistAndRegisteredOnesAreNeverWritten)
{
    // The blob starts with a zero byte, so its length is given; without it the array would end
    // there and be empty. "flag" is also registered below with the opposite value, to show which
    // of the two wins.
    const QVariantMap stored{
        {"flag", true}, {"count", qint64(-3)}, {"ratio", 0.75}, {"name", "Ünïcode"},
        {"blob", QByteArray("\x00\xff", 2)}, {"list", QVariantList{"a", qint64(1)}}, {"map", QVariantMap{{"x", "y"}}},
    };
    {
        UserDefaults defaults(QStringLiteral("Persist"));
        defaults.registerDefaults({{"IconWidth", 200}, {"flag", false}});
        // With no change to save, synchronize() succeeds without creating a file.
        EXPECT_TRUE(defaults.synchronize());
        EXPECT_FALSE(QFileInfo::exists(defaults.filePath()));  // nothing set yet
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
            defaults.setObject(it.value(), it.key());
        EXPECT_EQ(defaults.filePath(), configPath("Persist.plist"));
    }  // going away saves
    EXPECT_EQ(storedFile("Persist.plist"), stored);

    UserDefaults reread(QStringLiteral("Persist"));
    // Compared before anything is registered, so what is seen here came from the file alone.
    EXPECT_EQ(reread.dictionaryRepresentation(), stored);
    reread.registerDefaults({{"IconWidth", 200}, {"flag", false}});
    EXPECT_TRUE(reread.boolForKey("flag"));
    EXPECT_EQ(reread.integerForKey("IconWidth"), 200);
    // The seven stored keys and "IconWidth" make eight; "flag" is both stored and registered but
    // counts once.
    EXPECT_EQ(reread.dictionaryRepresentation().size(), stored.size() + 1);

    reread.removeObject("flag");
    EXPECT_FALSE(reread.boolForKey("flag"));  // the registered value shows again
    reread.setObject(QVariant(), "name");       // an invalid value removes
    EXPECT_TRUE(reread.synchronize());
    // Gone from the file although boolForKey still answers for it from the registered value.
    EXPECT_FALSE(storedFile("Persist.plist").contains("flag"));
    EXPECT_FALSE(storedFile("Persist.plist").contains("name"));
    EXPECT_FALSE(storedFile("Persist.plist").contains("IconWidth"));
}

TEST_F(UserDefaultsTest, ChangesAreSavedTogetherOnTheNextLoopPass)
{
    UserDefaults defaults(QStringLiteral("Coalesced"));
    defaults.setInteger(1, "a");
    defaults.setInteger(2, "b");
    EXPECT_FALSE(QFileInfo::exists(defaults.filePath()));
    // Both changes wait for the event loop; code that does not return to it has to call
    // synchronize() to get them on disk.
    QCoreApplication::processEvents();
    EXPECT_EQ(storedFile("Coalesced.plist"), (QVariantMap{{"a", qint64(1)}, {"b", qint64(2)}}));
}

TEST_F(UserDefaultsTest, BadFilesAndBadValuesAreLoggedAndSkipped)
{
    // Opening a file does not create its folder, and no store has made it yet.
    ASSERT_TRUE(QDir().mkpath(configPath(QString())));
    // The first is cut off in the middle; the second is well formed but has an array at its root
    // where a dictionary is needed.
    const QByteArray broken[] = {"<plist><dict><key>a</key>", "<plist><array/></plist>", "\x00\x01garbage"};
    for (const QByteArray &content : broken) {
        QFile file(configPath("Broken.plist"));
        // Opening for writing empties the file, which after the first round holds what the
        // previous store saved.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        // Created anew in each round and ahead of the store, so that the warning found below comes
        // from this round's load.
        LogCapture log;
        UserDefaults defaults(QStringLiteral("Broken"));
        EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty());
        EXPECT_TRUE(log.contains(QStringLiteral("Warning: user defaults start empty"))) << content.toStdString();

        // A point has no property list form. It is refused when set, so it cannot spoil the save
        // further down.
        defaults.setObject(QVariant::fromValue(QPoint(1, 2)), "point");
        EXPECT_FALSE(defaults.objectForKey("point").isValid());
        EXPECT_TRUE(log.contains(QStringLiteral("\"point\" not set")));

        defaults.setBool(true, "ok");
        EXPECT_TRUE(defaults.synchronize());
        // The save replaces the unreadable content altogether, leaving just the one good key.
        EXPECT_EQ(storedFile("Broken.plist"), (QVariantMap{{"ok", true}}));
    }
}

TEST_F(UserDefaultsTest, FailedSaveIsLoggedAndRetried)
{
    // A file where the folder should be.
    QFile blocker(configPath(QString()).chopped(1));
    // The path is the folder's own with the trailing slash cut off. Opening it creates an empty
    // file there, and the folder cannot be made while that exists.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    LogCapture log;
    UserDefaults defaults(QStringLiteral("Blocked"));
    defaults.setBool(true, "kept");
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: user defaults not saved")));
    EXPECT_TRUE(defaults.boolForKey("kept"));

    ASSERT_TRUE(blocker.remove());
    // Nothing is set between the two calls, so this one writes only because the failed save left
    // the change pending.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(storedFile("Blocked.plist"), (QVariantMap{{"kept", true}}));
}

TEST_F(UserDefaultsTest, SuitesAreSeparateFilesInTheConfigFolder)
{
    UserDefaults first(QStringLiteral("group.one"));
    // A suite name with slashes and dots must not lead out of the configuration folder.
    UserDefaults second(QStringLiteral("../escape/two"));
    first.setObject("1", "key");
    second.setObject("2", "key");
    EXPECT_EQ(second.objectForKey("key"), "2");
    EXPECT_TRUE(first.synchronize());
    EXPECT_TRUE(second.synchronize());
    EXPECT_EQ(storedFile("group.one.plist").value("key"), "1");
    // Only the folders are compared, so the name given to configPath does not matter, nor does the
    // file name chosen for such a suite.
    EXPECT_EQ(QFileInfo(second.filePath()).absolutePath(), QFileInfo(configPath("x")).absolutePath());
    EXPECT_EQ(PropertyList::readFile(second.filePath()).value_or(QVariant()).toMap().value("key"), "2");
}

TEST_F(UserDefaultsTest, ObserversHearChangesOfTheSeenValue)
{
    UserDefaults defaults(QStringLiteral("Observed"));
    QStringList heard;
    // Observers get the value a reader would see, stored or else registered, before and after the
    // change. An invalid old value turns into empty text, hence "→2" for the first registration.
    const int id = defaults.addObserver("PaletteMode", [&](const QVariant &oldValue, const QVariant &newValue) {
        heard.append(oldValue.toString() + QStringLiteral("→") + newValue.toString());
    });
    defaults.addObserver("Other", [&](const QVariant &, const QVariant &) { heard.append("other"); });

    defaults.registerDefaults({{"PaletteMode", 2}});
    defaults.setInteger(2, "PaletteMode");   // same value: silent
    defaults.setInteger(3, "PaletteMode");
    defaults.registerDefaults({{"PaletteMode", 4}});  // hidden by the stored value: silent
    // With the stored 3 gone, the 4 registered while it was hidden shows through, and that counts
    // as a change.
    defaults.removeObject("PaletteMode");
    defaults.removeObject("PaletteMode");    // nothing stored: silent
    defaults.removeObserver(id);
    defaults.setInteger(5, "PaletteMode");
    EXPECT_EQ(heard, (QStringList{"→2", "2→3", "3→4"}));
}

TEST_F(UserDefaultsTest, AnObserverMayRemoveAnotherWhileBeingCalled)
{
    UserDefaults defaults(QStringLiteral("Removal"));
    int secondCalls = 0;
    // Captured by reference because the first observer is added before the second has an id; it is
    // read only once a value changes.
    int second = 0;
    defaults.addObserver("key", [&](const QVariant &, const QVariant &) { defaults.removeObserver(second); });
    second = defaults.addObserver("key", [&](const QVariant &, const QVariant &) { ++secondCalls; });
    // The first observer removes the second during the very change that would call it next, so a
    // removal has to take effect within a round of calls. On the next change the same id is
    // removed again, which does nothing.
    defaults.setInteger(1, "key");
    defaults.setInteger(2, "key");
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(UserDefaultsTest, ControllerBindsValuesKeys)
{
    UserDefaults defaults(QStringLiteral("Bindings"));
    defaults.registerDefaults({{"IconWidth", 200}});
    QVariantList applied;
    {
        // In a scope of its own so that the controller goes before the store, with one binding
        // still in place.
        DefaultsController controller(defaults);
        const int binding = controller.bind("values.IconWidth", [&](const QVariant &value) { applied.append(value); });
        ASSERT_NE(binding, 0);
        EXPECT_EQ(applied, QVariantList{200});  // at once

        controller.setValue(300, "values.IconWidth");
        EXPECT_EQ(defaults.integerForKey("IconWidth"), 300);
        EXPECT_EQ(controller.value("values.IconWidth"), 300);
        defaults.setInteger(400, "IconWidth");
        // The binding follows the store, whichever side made the change: 300 came through the
        // controller, 400 directly.
        EXPECT_EQ(applied, (QVariantList{200, 300, qint64(400)}));

        controller.unbind(binding);
        defaults.setInteger(500, "IconWidth");
        EXPECT_EQ(applied.size(), 3);

        controller.bind("values.IconWidth", [&](const QVariant &value) { applied.append(value); });
        // Binding again applies the current value at once, here the 500 that the removed binding
        // did not hear.
        EXPECT_EQ(applied.size(), 4);
    }
    defaults.setInteger(600, "IconWidth");  // the controller is gone: no call
    EXPECT_EQ(applied.size(), 4);
}

TEST_F(UserDefaultsTest, ControllerRefusesOtherKeyPaths)
{
    UserDefaults defaults(QStringLiteral("BadPaths"));
    DefaultsController controller(defaults);
    LogCapture log;
    int calls = 0;
    // In turn: no prefix, no key after the dot, and a prefix that is one letter short.
    for (const QString &path : {QStringLiteral("IconWidth"), QStringLiteral("values."), QStringLiteral("value.IconWidth")}) {
        // 0 stands for a refused binding. An accepted one would have called back at once, so the
        // count of calls also shows that none was made.
        EXPECT_EQ(controller.bind(path, [&](const QVariant &) { ++calls; }), 0);
        controller.setValue(1, path);
    }
    EXPECT_EQ(calls, 0);
    // A refused path must not be stored under some other key either.
    EXPECT_TRUE(defaults.dictionaryRepresentation().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("not of the form values.<key>")));
}
