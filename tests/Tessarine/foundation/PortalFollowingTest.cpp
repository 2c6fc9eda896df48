#include "PaletteTestSupport.h"

#include "Tessarine/foundation/QVXPalette.h"

#include "platform/appkit/Appearance.h"
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QDBusVariant>
#include <QScopeGuard>
#include <QThread>

#include <atomic>

using namespace Tessarine;
using platform::appkit::Appearance;

namespace {

// The desktop's settings portal as far as the colour scheme goes: answers Read and sends
// SettingChanged. It lives on a thread of its own, so that a blocking call from the main thread
// is answered.
class FakeSettingsPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // Registers the portal on its own connection to the bus; false when that failed.
    bool start(const QString &busAddress, uint scheme);
    // Unregisters the portal and stops its thread; the connection ends with disconnect(), once
    // the portal is gone.
    void stop();
    static void disconnect();
    // Changes the scheme (1 dark, 2 light) and tells listeners.
    void switchTo(uint scheme);

public slots:
    QDBusVariant Read(const QString &group, const QString &key);

signals:
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    QThread m_thread;
    std::atomic<uint> m_scheme{0};
};

const QString portalConnectionName = QStringLiteral("fake-settings-portal");

bool FakeSettingsPortal::start(const QString &busAddress, uint scheme)
{
    m_scheme = scheme;
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, portalConnectionName);
    const bool registered = bus.isConnected() && bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))
                            && bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals);
    // Calls are delivered on the thread the object lives on, which is not the caller's.
    m_thread.start();
    moveToThread(&m_thread);
    return registered;
}

void FakeSettingsPortal::stop()
{
    QDBusConnection(portalConnectionName).unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    // Back to the main thread, where the portal is destroyed.
    QThread *mainThread = QCoreApplication::instance()->thread();
    QMetaObject::invokeMethod(this, [this, mainThread] { moveToThread(mainThread); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void FakeSettingsPortal::disconnect()
{
    QDBusConnection::disconnectFromBus(portalConnectionName);
}

void FakeSettingsPortal::switchTo(uint scheme)
{
    m_scheme = scheme;
    QMetaObject::invokeMethod(this, [this, scheme] {
        emit SettingChanged(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                            QDBusVariant(scheme));
    });
}

QDBusVariant FakeSettingsPortal::Read(const QString &group, const QString &key)
{
    if (group != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
        return QDBusVariant(QVariant());
    // The portal wraps the value in one variant more than the signal does.
    return QDBusVariant(QVariant::fromValue(QDBusVariant(m_scheme.load())));
}

class PortalFollowingTest : public PaletteTestSupport::PaletteFixture {};

// The portal's answers arrive through the bus, so the test lets the event loop run until the
// expected change has come (or a generous deadline has passed).
bool processEventsUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(20000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

TEST_F(PortalFollowingTest, TheSharedPaletteFollowsTheDesktopPortalLive)
{
    testsupport::PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    auto portal = std::make_unique<FakeSettingsPortal>();
    const QString listener = QStringLiteral("palette-test-listener");
    const auto cleanUp = qScopeGuard([&] {
        Appearance::shared().usePortalConnection(QString());
        QDBusConnection::disconnectFromBus(listener);
        portal->stop();
        portal.reset();
        FakeSettingsPortal::disconnect();
    });
    ASSERT_TRUE(portal->start(bus.address(), 2));
    ASSERT_TRUE(QDBusConnection::connectToBus(bus.address(), listener).isConnected());

    Appearance::shared().usePortalConnection(listener);
    EXPECT_FALSE(Appearance::shared().isDark());
    std::unique_ptr<QVXPalette> palette = QVXPalette::makeSharedPalette();
    ASSERT_EQ(palette->mode(), QVXPalette::Mode::system);
    ASSERT_FALSE(palette->isDarkMode());
    PaletteTestSupport::ChangeCounter changes(*palette, QStringLiteral("windowBackground"));

    portal->switchTo(1);
    ASSERT_TRUE(processEventsUntil([&] { return changes.count() > 0; }));
    EXPECT_TRUE(Appearance::shared().isDark());
    EXPECT_TRUE(palette->isDarkMode());
    EXPECT_EQ(palette->appearance(), Appearance::Kind::dark);
    // Dark desktop, light Qt palette: the dark table, in place before the post.
    EXPECT_EQ(changes.colorSeen(), platform::foundation::Color::deviceRGB(52 / 255.0, 56 / 255.0, 48 / 255.0, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count(), 1);

    // A fresh read asks the portal again and agrees.
    Appearance::shared().refresh();
    EXPECT_TRUE(Appearance::shared().isDark());
    EXPECT_EQ(changes.count(), 1);
}

}  // namespace

#include "PortalFollowingTest.moc"
