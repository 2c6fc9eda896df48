#include "Tessarine/foundation/CloudKeyValueStore.h"
#include "Tessarine/foundation/VXCloudDefaults.h"

#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

using namespace Tessarine;
using platform::foundation::LogCapture;
using platform::foundation::UserDefaults;

namespace {

// The cloud store of the tests: a dictionary, and a way to play another machine's changes.
class InMemoryCloudStore : public CloudKeyValueStore {
public:
    QVariant object(const QString &key) const override { return m_values.value(key); }
    bool boolValue(const QString &key) const override { return m_values.value(key).toBool(); }
    qint64 longLongValue(const QString &key) const override { return m_values.value(key).toLongLong(); }
    double doubleValue(const QString &key) const override { return m_values.value(key).toDouble(); }
    QString string(const QString &key) const override
    {
        const QVariant value = m_values.value(key);
        return value.metaType() == QMetaType::fromType<QString>() ? value.toString() : QString();
    }
    QVariantList array(const QString &key) const override { return m_values.value(key).toList(); }
    void setObject(const QVariant &value, const QString &key) override
    {
        if (value.isValid())
            m_values.insert(key, value);
        else
            m_values.remove(key);
    }
    void removeObject(const QString &key) override { m_values.remove(key); }
    QVariantMap dictionaryRepresentation() const override { return m_values; }

    // Another machine sets (or, with an invalid value, deletes) the keys.
    void changeElsewhere(const QVariantMap &changes)
    {
        for (auto change = changes.begin(); change != changes.end(); ++change)
            setObject(change.value(), change.key());
        postExternalChange(changes.keys());
    }

private:
    QVariantMap m_values;
};

class VXCloudDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { useCloud(false); }
    void TearDown() override
    {
        for (const QString &key : {QStringLiteral("UsesCloudDefaults"), QStringLiteral("AllDefaults"),
                                   QStringLiteral("k"), QStringLiteral("gone"), QStringLiteral("list")})
            UserDefaults::standard().removeObject(key);
    }
    static void useCloud(bool use) { UserDefaults::standard().setBool(use, QStringLiteral("UsesCloudDefaults")); }

    InMemoryCloudStore cloud;
};

TEST_F(VXCloudDefaultsTest, WithCloudUseOffReadsStayLocalButWritesReachBothStores)
{
    VXCloudDefaults defaults(&cloud);
    ASSERT_FALSE(defaults.isCloudDefaults());
    EXPECT_TRUE(defaults.wasSetup());
    cloud.setObject(true, QStringLiteral("k"));
    UserDefaults::standard().setBool(false, QStringLiteral("k"));
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("k")));
    EXPECT_TRUE(defaults.hasCloudKey(QStringLiteral("k")));

    defaults.set(QStringLiteral("written"), QStringLiteral("k"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("k")), QStringLiteral("written"));
    EXPECT_EQ(cloud.string(QStringLiteral("k")), QStringLiteral("written"));
    defaults.removeObject(QStringLiteral("k"));
    EXPECT_FALSE(UserDefaults::standard().objectForKey(QStringLiteral("k")).isValid());
    EXPECT_FALSE(defaults.hasCloudKey(QStringLiteral("k")));
}

TEST_F(VXCloudDefaultsTest, WithCloudUseOnTheCloudValueWinsEvenWhenItHasAnotherType)
{
    useCloud(true);
    VXCloudDefaults defaults(&cloud);
    ASSERT_TRUE(defaults.isCloudDefaults());

    // Only local: every getter answers from the local domain.
    UserDefaults::standard().setObject(QStringLiteral("7"), QStringLiteral("k"));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("k")), QStringLiteral("7"));
    EXPECT_EQ(defaults.intForKey(QStringLiteral("k")), 7);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("k")));
    EXPECT_EQ(defaults.dateForKey(QStringLiteral("k")), std::nullopt);

    // In the cloud with a number: text and date read as none, never falling back.
    cloud.setObject(qint64(42), QStringLiteral("k"));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("k")), std::nullopt);
    EXPECT_EQ(defaults.dateForKey(QStringLiteral("k")), std::nullopt);
    EXPECT_EQ(defaults.intForKey(QStringLiteral("k")), 42);
    EXPECT_EQ(defaults.doubleForKey(QStringLiteral("k")), 42.0);
    EXPECT_EQ(defaults.objectForKey(QStringLiteral("k")).toLongLong(), 42);

    // Lists: the cloud's only when every element has the asked type.
    UserDefaults::standard().setObject(QStringList{QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("list"));
    cloud.setObject(QVariantList{QStringLiteral("x"), 3}, QStringLiteral("list"));
    EXPECT_EQ(defaults.array<QString>(QStringLiteral("list")), (QList<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    cloud.setObject(QVariantList{QStringLiteral("x")}, QStringLiteral("list"));
    EXPECT_EQ(defaults.array<QString>(QStringLiteral("list")), QList<QString>{QStringLiteral("x")});
    EXPECT_TRUE(defaults.array<double>(QStringLiteral("list")).isEmpty());

    // Without a cloud store the local domain answers.
    VXCloudDefaults local(nullptr);
    EXPECT_EQ(local.stringForKey(QStringLiteral("k")), QStringLiteral("7"));
}

TEST_F(VXCloudDefaultsTest, RegisteredDefaultsGatherUnderAllDefaults)
{
    VXCloudDefaults defaults(nullptr);
    defaults.registerDefaults({{QStringLiteral("first"), 1}});
    defaults.registerDefaults({{QStringLiteral("second"), 2}});
    const QVariantMap all = UserDefaults::standard().dictionaryForKey(QStringLiteral("AllDefaults"));
    EXPECT_EQ(all.value(QStringLiteral("first")).toInt(), 1);
    EXPECT_EQ(all.value(QStringLiteral("second")).toInt(), 2);
    EXPECT_EQ(defaults.intForKey(QStringLiteral("second")), 2);
    // A later object starts from what earlier ones gathered.
    EXPECT_EQ(VXCloudDefaults(nullptr).defaults(), all);
}

TEST_F(VXCloudDefaultsTest, ChangesElsewhereReachTheLocalDomainDeletionsToo)
{
    VXCloudDefaults defaults(&cloud);
    UserDefaults::standard().setObject(QStringLiteral("old"), QStringLiteral("gone"));
    cloud.changeElsewhere({{QStringLiteral("k"), QStringLiteral("new")}, {QStringLiteral("gone"), QVariant()}});
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("k")), QStringLiteral("new"));
    EXPECT_FALSE(UserDefaults::standard().objectForKey(QStringLiteral("gone")).isValid());

    // Copies both ways.
    cloud.setObject(QStringLiteral("cloud only"), QStringLiteral("list"));
    defaults.copyFromCloud();
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("list")), QStringLiteral("cloud only"));
    UserDefaults::standard().setObject(5, QStringLiteral("k"));
    defaults.copyToCloud();
    EXPECT_EQ(cloud.longLongValue(QStringLiteral("k")), 5);
}

TEST_F(VXCloudDefaultsTest, AGroupNameSetLateIsLoggedOnlyWhenItChanges)
{
    VXCloudDefaults made(nullptr);
    const std::optional<QString> before = VXCloudDefaults::groupContainerName();
    LogCapture log;
    VXCloudDefaults::setGroupContainerName(QStringLiteral("group.one"));
    log.clear();
    VXCloudDefaults::setGroupContainerName(QStringLiteral("group.one"));
    EXPECT_TRUE(log.lines().isEmpty());
    VXCloudDefaults::setGroupContainerName(QStringLiteral("group.two"));
    EXPECT_TRUE(log.contains(QStringLiteral("Warning: Groups Container Name must be set before Cloud Defaults are initialized")));
    EXPECT_EQ(VXCloudDefaults::groupContainerName(), QStringLiteral("group.two"));

    // An object made now keeps its values in the group's own domain.
    VXCloudDefaults grouped(nullptr);
    EXPECT_EQ(grouped.userDefaults().domain(), QStringLiteral("group.two"));
    VXCloudDefaults::setGroupContainerName(before);
}

}  // namespace
