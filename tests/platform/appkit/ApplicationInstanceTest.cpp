#include "platform/appkit/ApplicationInstance.h"
#include "support/PrivateBus.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>
#include <memory>

using platform::appkit::ApplicationBusInterface;
using platform::appkit::ApplicationInstance;

namespace {

const QString desktopId = QStringLiteral("org.example.Composer");

// What a later start does, on a thread of its own with a connection of its own: its call
// blocks until the running program, here on the test's thread, answers.
void runAsLaterStart(const QString &busAddress, const std::function<void(QDBusConnection &)> &start)
{
    static int starts = 0;
    const QString connectionName = QStringLiteral("later-start-%1").arg(++starts);
    std::unique_ptr<QThread> thread(QThread::create([&] {
        QDBusConnection bus = QDBusConnection::connectToBus(busAddress, connectionName);
        start(bus);
    }));
    thread->start();
    // Bounded only against a hang; the thread ends when its start has been answered.
    const QDeadlineTimer deadline(120000);
    while (!thread->isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(thread->wait(10000)) << "the later start was never answered";
    QDBusConnection::disconnectFromBus(connectionName);
}

class ApplicationInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty()) << "no dbus-daemon";
        running = std::make_unique<ApplicationInstance>(desktopId, QDBusConnection::connectToBus(bus.address(), name));
    }
    void TearDown() override
    {
        running.reset();
        QDBusConnection::disconnectFromBus(name);
    }

    testsupport::PrivateBus bus;
    const QString name = QStringLiteral("running-program");
    std::unique_ptr<ApplicationInstance> running;
};

}  // namespace

// The first start owns the name; later starts hand their documents over (or, without documents,
// ask the program to come forward) and end. What arrives before the program is ready to open
// documents is kept for it, in order.
TEST_F(ApplicationInstanceTest, LaterStartsHandTheirDocumentsToTheFirst)
{
    ASSERT_EQ(running->claim({}), ApplicationInstance::Start::Owner);
    EXPECT_EQ(running->objectPath(), QStringLiteral("/org/example/Composer"));

    const QStringList documents{QStringLiteral("/home/me/Trip #1.Quorvanta"), QStringLiteral("/home/me/Café.Quorvanta")};
    QList<ApplicationInstance::Start> starts;
    runAsLaterStart(bus.address(), [&](QDBusConnection &connection) {
        ApplicationInstance withDocuments(desktopId, connection);
        starts.append(withDocuments.claim(documents));
        ApplicationInstance without(desktopId, connection);
        starts.append(without.claim({}));
    });
    EXPECT_EQ(starts, (QList<ApplicationInstance::Start>{ApplicationInstance::Start::HandedOver,
                                                          ApplicationInstance::Start::HandedOver}));

    QList<QStringList> received;
    running->setReceiver([&](const QStringList &handed) {
        received.append(handed);
        return true;
    });
    EXPECT_EQ(received, (QList<QStringList>{documents, QStringList()}));
}

// Only local files are taken, each as a document; a call naming anything else is refused whole
// and nothing is opened.
TEST_F(ApplicationInstanceTest, OnlyLocalFilesAreTaken)
{
    ASSERT_EQ(running->claim({}), ApplicationInstance::Start::Owner);
    QList<QStringList> received;
    running->setReceiver([&](const QStringList &handed) {
        received.append(handed);
        return true;
    });

    QStringList errors;
    runAsLaterStart(bus.address(), [&](QDBusConnection &connection) {
        for (const QStringList &uris : {QStringList{QStringLiteral("file:///home/me/Trip.Quorvanta"),
                                                    QStringLiteral("https://example.org/Trip.Quorvanta")},
                                        QStringList{QStringLiteral("relative/Trip.Quorvanta")}}) {
            QDBusMessage call = QDBusMessage::createMethodCall(desktopId, QStringLiteral("/org/example/Composer"),
                                                               ApplicationBusInterface::interfaceName, QStringLiteral("Open"));
            call << uris << QVariantMap();
            errors.append(connection.call(call, QDBus::Block, 60000).errorName());
        }
    });
    EXPECT_EQ(errors, QStringList(2, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs")));
    EXPECT_TRUE(received.isEmpty());
}

// A program that ends lets go of the name, and the next start owns it.
TEST_F(ApplicationInstanceTest, TheNameIsFreeOnceTheProgramLetsGo)
{
    ASSERT_EQ(running->claim({}), ApplicationInstance::Start::Owner);
    running->release();
    ApplicationInstance::Start next = ApplicationInstance::Start::Alone;
    runAsLaterStart(bus.address(), [&](QDBusConnection &connection) {
        ApplicationInstance start(desktopId, connection);
        next = start.claim({QStringLiteral("/home/me/Trip.Quorvanta")});
    });
    EXPECT_EQ(next, ApplicationInstance::Start::Owner);
}

// A later start hears whether the running program could open its documents: one it could not
// ends the start in failure.
TEST_F(ApplicationInstanceTest, AStartWhoseDocumentsCannotBeOpenedFails)
{
    ASSERT_EQ(running->claim({}), ApplicationInstance::Start::Owner);
    running->setReceiver([&](const QStringList &handed) { return handed.isEmpty(); });
    QList<ApplicationInstance::Start> starts;
    runAsLaterStart(bus.address(), [&](QDBusConnection &connection) {
        ApplicationInstance withDocument(desktopId, connection);
        starts.append(withDocument.claim({QStringLiteral("/home/me/Missing.Quorvanta")}));
        ApplicationInstance without(desktopId, connection);
        starts.append(without.claim({}));
    });
    EXPECT_EQ(starts, (QList<ApplicationInstance::Start>{ApplicationInstance::Start::Unanswered,
                                                          ApplicationInstance::Start::HandedOver}));
}
