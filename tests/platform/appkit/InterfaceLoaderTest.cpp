#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/ValueTransformer.h"
#include "platform/appkit/View.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestData.h"
#include "support/VisibleClick.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace platform::appkit;
using platform::foundation::UserDefaults;

namespace {

class FixtureCanvas : public View {
    Q_OBJECT
    Q_PROPERTY(QString label READ label WRITE setLabel)
public:
    using View::View;
    QString label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    // What the view could see of its interface when it woke.
    QString labelWhenAwake;
    bool sawButtonWhenAwake = false;

    void awakeFromNib() override
    {
        labelWhenAwake = m_label;
        sawButtonWhenAwake = window()->findChild<QWidget *>("applyButton") != nullptr;
    }

private:
    QString m_label;
};

class InterfaceLoaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InterfaceLoader::registerClass<FixtureCanvas>("FixtureCanvas"); }
    InterfaceLoader loader;
    View host;
};

}  // namespace

TEST_F(InterfaceLoaderTest, MakesOurClassesAndSetsRunTimeAttributes)
{
    QWidget *root = loader.loadFile(testsupport::testDataPath("TestPanel.ui"), &host);
    ASSERT_NE(root, nullptr);
    auto *canvas = InterfaceLoader::outlet<FixtureCanvas>(root, "canvas");
    ASSERT_NE(canvas, nullptr) << "the custom class is made by its registered factory";
    EXPECT_EQ(canvas->label(), "Grid");
    EXPECT_EQ(canvas->labelWhenAwake, "Grid") << "woken after its attributes are set";
    EXPECT_TRUE(canvas->sawButtonWhenAwake) << "woken after the whole file is loaded";
    EXPECT_EQ(canvas->minimumSize(), QSize(100, 60));
    EXPECT_EQ(InterfaceLoader::outlet<QPushButton>(root, "missing"), nullptr);
}

TEST_F(InterfaceLoaderTest, ButtonsSendTheirActionsAlongTheChain)
{
    QWidget *root = loader.loadFile(testsupport::testDataPath("TestPanel.ui"), &host);
    ASSERT_NE(root, nullptr);
    QObject *sender = nullptr;
    host.setCommandHandler("apply:", [&](QObject *from) { sender = from; });
    auto *button = InterfaceLoader::outlet<QPushButton>(root, "applyButton");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(sender, button);
}

TEST_F(InterfaceLoaderTest, DeclaredBindingFollowsTheDefault)
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setBool(true, "fixtureShowGrid");
    QWidget *root = loader.loadFile(testsupport::testDataPath("TestPanel.ui"), &host);
    ASSERT_NE(root, nullptr);
    auto *box = InterfaceLoader::outlet<QCheckBox>(root, "gridBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_FALSE(defaults.boolForKey("fixtureShowGrid"));
    defaults.removeObject("fixtureShowGrid");
}

// A bundle's file is parsed once and its form kept: every later load, also once the file is gone
// from the disk, makes widgets of its own with their attributes, whose actions and bindings work
// through clicks as the first load's do.
TEST_F(InterfaceLoaderTest, EveryLoadFromTheKeptFormMakesWorkingWidgetsOfItsOwn)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("interfaces"));
    const QString file = folder.filePath("interfaces/TestPanel.ui");
    ASSERT_TRUE(QFile::copy(testsupport::testDataPath("TestPanel.ui"), file));
    const platform::foundation::Bundle bundle(folder.path());
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setBool(false, "fixtureShowGrid");

    host.resize(240, 540);
    auto *column = new QVBoxLayout(&host);
    std::vector<QWidget *> panels;
    for (int i = 0; i < 3; ++i) {
        QWidget *panel = loader.loadInterface("TestPanel", &host, &bundle);
        ASSERT_NE(panel, nullptr) << i;
        column->addWidget(panel);
        panels.push_back(panel);
        QFile::remove(file);
    }
    host.show();

    QList<QObject *> senders;
    host.setCommandHandler("apply:", [&](QObject *from) { senders << from; });
    for (QWidget *panel : panels) {
        auto *canvas = InterfaceLoader::outlet<FixtureCanvas>(panel, "canvas");
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->labelWhenAwake, "Grid");
        EXPECT_EQ(canvas->minimumSize(), QSize(100, 60));
        auto *button = InterfaceLoader::outlet<QPushButton>(panel, "applyButton");
        ASSERT_TRUE(clickVisible(button));
        ASSERT_FALSE(senders.isEmpty());
        EXPECT_EQ(senders.back(), button) << "each button sends its action once, as itself";
    }
    EXPECT_EQ(senders.size(), 3);

    // The last panel's box writes the default; every panel's box follows it.
    auto *lastBox = InterfaceLoader::outlet<QCheckBox>(panels.back(), "gridBox");
    ASSERT_TRUE(clickVisible(lastBox, QPoint(6, lastBox->height() / 2)));
    EXPECT_TRUE(defaults.boolForKey("fixtureShowGrid"));
    for (QWidget *panel : panels)
        EXPECT_TRUE(InterfaceLoader::outlet<QCheckBox>(panel, "gridBox")->isChecked());
    defaults.removeObject("fixtureShowGrid");
}

TEST_F(InterfaceLoaderTest, MissingOrBrokenFilesGiveNothing)
{
    EXPECT_EQ(loader.loadFile(testsupport::testDataPath("NoSuchPanel.ui")), nullptr);
    EXPECT_EQ(loader.loadFile(testsupport::testDataPath("Truncated.ui")), nullptr);
    EXPECT_EQ(loader.loadInterface("NoSuchInterface"), nullptr);
}

// Qt Designer's plugins (the web engine's, Qt Quick's) would bring their libraries into the
// program; the files name none of their classes, so none is loaded.
TEST_F(InterfaceLoaderTest, LoadsNoDesignerPlugin)
{
    const QString plugins = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/designer");
    if (QDir(plugins).entryList(QDir::Files).isEmpty())
        GTEST_SKIP() << "no Qt Designer plugin is installed: there is nothing to leave unloaded";
    ASSERT_NE(loader.loadFile(testsupport::testDataPath("TestPanel.ui"), &host), nullptr);
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromLocal8Bit(maps.readAll());
    EXPECT_FALSE(mapped.contains(plugins)) << qPrintable(mapped);
}

namespace {

class FixtureNegate : public ValueTransformer {
public:
    explicit FixtureNegate(bool reversible) : m_reversible(reversible) {}
    QVariant transformedValue(const QVariant &value) const override { return !value.toBool(); }
    bool allowsReverseTransformation() const override { return m_reversible; }
    QVariant reverseTransformedValue(const QVariant &value) const override { return !value.toBool(); }

private:
    bool m_reversible;
};

}  // namespace

TEST_F(InterfaceLoaderTest, BindingGoesThroughTheTransformerItsFileNames)
{
    ValueTransformer::setValueTransformer("FixtureNegate", std::make_shared<FixtureNegate>(true));
    ValueTransformer::setValueTransformer("FixtureOneWayNegate", std::make_shared<FixtureNegate>(false));
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setBool(true, "fixtureHidesRulers");
    platform::foundation::LogCapture log;
    QWidget *root = loader.loadFile(testsupport::testDataPath("TransformedPanel.ui"), &host);
    ASSERT_NE(root, nullptr);
    auto *box = InterfaceLoader::outlet<QCheckBox>(root, "visibleBox");
    auto *oneWay = InterfaceLoader::outlet<QCheckBox>(root, "oneWayBox");
    ASSERT_TRUE(box && oneWay);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(oneWay->isChecked());
    EXPECT_TRUE(log.contains("FixtureNoSuchTransformer")) << "an unknown name is reported, not bound";

    box->click();  // shows the rulers: the default is written back negated
    EXPECT_FALSE(defaults.boolForKey("fixtureHidesRulers"));
    EXPECT_TRUE(oneWay->isChecked()) << "follows the default through its transformer";
    oneWay->click();  // no reverse: nothing is written back
    EXPECT_FALSE(defaults.boolForKey("fixtureHidesRulers"));
    EXPECT_EQ(ValueTransformer::valueTransformerForName("FixtureNoSuchTransformer"), nullptr);
    defaults.removeObject("fixtureHidesRulers");
}

#include "InterfaceLoaderTest.moc"
