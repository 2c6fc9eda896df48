/*
 * Exercises a center that matches posts to observers by name and object and calls them in
 * registration order. A plain post delivers on the calling thread before it returns, while a post
 * through the main queue waits for the event loop. Registrations end by token, by owner with
 * optional filters, or with the destruction of a QObject owner, and the tests also do this in the
 * middle of a delivery. Most of the tests share a fixture whose callbacks append labels to one
 * list, so that a single comparison checks both who heard and in which order.
 */
#include "platform/foundation/NotificationCenter.h"

#include "EventLoopSpinning.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using platform::foundation::Notification;
using platform::foundation::NotificationCenter;
using platform::foundation::NotificationObject;
using platform::foundation::ObserverToken;

namespace {

// Not a QObject: it stands for posters and owners that the center can know by address alone.
struct Poster {
    int unused = 0;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter center;
    // Written without a lock by whichever thread posts. The tests that post from other threads
    // record into variables of their own instead.
    std::vector<QString> heard;

    // The label is copied into the callback, so a temporary string may be passed; the callback
    // also keeps a pointer to the fixture, whose list it fills.
    NotificationCenter::Callback record(const QString &label)
    {
        return [this, label](const Notification &) { heard.push_back(label); };
    }
};

TEST_F(NotificationCenterTest, ObserversHearByNameAndObjectWithNullMeaningAny)
{
    Poster first, second;
    // One observer and one post for each row. A null observed object accepts whatever object is
    // posted, but not the reverse: an observer of &first does not hear a post whose object is
    // null. Names match by case, so "changed" misses "Changed".
    struct Case {
        const char *observedName;
        const void *observedObject;
        const char *postedName;
        const void *postedObject;
        bool heard;
    };
    const Case cases[] = {
        {"Changed", nullptr, "Changed", nullptr, true},
        {"Changed", nullptr, "Changed", &first, true},
        {"Changed", nullptr, "Other", &first, false},
        {"Changed", &first, "Changed", &first, true},
        {"Changed", &first, "Changed", &second, false},
        {"Changed", &first, "Changed", nullptr, false},
        {"", &first, "Anything", &first, true},
        {"", &first, "Anything", &second, false},
        {"", nullptr, "Anything", nullptr, true},
        {"changed", nullptr, "Changed", nullptr, false},
    };
    for (const Case &c : cases) {
        // A fresh center for each row, so that no observer from an earlier row can set the flag.
        NotificationCenter local;
        bool called = false;
        local.addObserver(c.observedName, c.observedObject, [&](const Notification &) { called = true; });
        local.post(c.postedName, c.postedObject);
        EXPECT_EQ(called, c.heard) << "observing '" << c.observedName << "' posting '" << c.postedName << "'";
    }
}

TEST_F(NotificationCenterTest, DeliversInRegistrationOrderWithObjectAndUserInfo)
{
    QObject poster;
    const void *seenObject = nullptr;
    QObject *seenQObject = nullptr;
    QVariantMap seenInfo;
    // Observers without a name stand first and last, around the named ones. An implementation that
    // kept them in a separate list and delivered that list before or after the named observers
    // would break the expected order.
    center.addObserver({}, nullptr, record("any name first"));
    center.addObserver("Other", nullptr, record("other name"));
    center.addObserver("Changed", nullptr, record("any object"));
    center.addObserver("Changed", &poster, [&](const Notification &notification) {
        heard.push_back("poster");
        seenObject = notification.object();
        seenQObject = notification.qobject();
        seenInfo = notification.userInfo();
    });
    center.addObserver({}, nullptr, record("any name"));

    // Delivery is finished when post returns, so the results can be checked at once. "other name"
    // is skipped and the remaining four are heard in the order they were added.
    center.post("Changed", &poster, {{"Index", 3}});

    EXPECT_EQ(heard, (std::vector<QString>{"any name first", "any object", "poster", "any name"}));
    EXPECT_EQ(seenObject, &poster);
    EXPECT_EQ(seenQObject, &poster);
    EXPECT_EQ(seenInfo.value("Index").toInt(), 3);
}

TEST_F(NotificationCenterTest, OpaqueObjectsHaveNoQObject)
{
    Poster poster;
    // Starts as a non-null pointer, so that null afterwards shows the callback ran and was given
    // no QObject, rather than that it was never called.
    QObject *seenQObject = &center;
    center.addObserver("Changed", &poster, [&](const Notification &n) { seenQObject = n.qobject(); });
    center.post("Changed", &poster);
    EXPECT_EQ(seenQObject, nullptr);
}

TEST_F(NotificationCenterTest, RemovalByTokenAndByOwner)
{
    Poster first, second;
    QObject owner;
    const ObserverToken byToken = center.addObserver("Changed", nullptr, record("token"));
    center.addObserver("Changed", &first, record("owner first"), &owner);
    center.addObserver("Changed", &second, record("owner second"), &owner);
    center.addObserver("Other", nullptr, record("owner other"), &owner);

    // Leaves "owner second" and "owner other": the token takes the first registration, and the
    // owner's removal is narrowed to one name and one object. The post from &first is then heard
    // by nobody.
    center.removeObserver(byToken);
    center.removeObserver(&owner, "Changed", &first);
    center.post("Changed", &first);
    center.post("Changed", &second);
    center.post("Other");
    EXPECT_EQ(heard, (std::vector<QString>{"owner second", "owner other"}));

    heard.clear();
    // Without an object the removal covers the owner's observers of that name for every object,
    // but still spares its "Other" registration.
    center.removeObserver(&owner, "Changed");
    center.post("Changed", &second);
    center.post("Other");
    EXPECT_EQ(heard, (std::vector<QString>{"owner other"}));

    heard.clear();
    center.removeObserver(&owner);
    // A token that was never given out by addObserver is accepted and removes nothing.
    center.removeObserver(ObserverToken{});
    center.post("Other");
    EXPECT_TRUE(heard.empty());

    // Any object can own observers and remove them together before it goes.
    Poster plainOwner;
    center.addObserver("Other", nullptr, record("plain owner"), &plainOwner);
    center.addObserver("Other", nullptr, record("other owner"), &first);
    // Removal goes by the owner's address alone, so the registration owned by first stays,
    // although both watch the same name.
    center.removeObserver(&plainOwner);
    center.post("Other");
    EXPECT_EQ(heard, (std::vector<QString>{"other owner"}));
}

// Many registrations coming and going (rows of a long list) by token, by owner and by the
// owner's destruction, in interleaved order: whoever stays hears in registration order and a
// removal never takes a neighbour, also after removed places are swept out.
TEST_F(NotificationCenterTest, ManyRemovalsKeepTheOthersInOrder)
{
    constexpr int count = 300;
    std::vector<std::unique_ptr<QObject>> owners;
    std::vector<ObserverToken> tokens;
    for (int i = 0; i < count; ++i) {
        owners.push_back(std::make_unique<QObject>());
        // Each owner gets two registrations, one per name, so that a removal by token or by name
        // can be seen to spare the owner's other one.
        tokens.push_back(center.addObserver("Changed", nullptr, record(QString::number(i)), owners.back().get()));
        center.addObserver("Other", nullptr, record(QStringLiteral("other %1").arg(i)), owners.back().get());
    }
    std::vector<QString> expected;
    for (int i = 0; i < count; ++i) {
        // Four kinds of place alternate, 75 of each: removed by token, removed by owner and name,
        // removed by destroying the owner, and kept. Those kept are 3, 7, 11 and so on up to 299,
        // so each survivor has removed neighbours.
        switch (i % 4) {
        case 0: center.removeObserver(tokens[i]); break;
        case 1: center.removeObserver(owners[i].get(), "Changed"); break;
        case 2: owners[i].reset(); break;
        default: expected.push_back(QString::number(i));
        }
    }
    center.removeObserver(tokens[0]);  // twice: nothing more happens
    center.post("Changed");
    EXPECT_EQ(heard, expected);

    // Each owner whose "Changed" went by token or by name still has its "Other".
    heard.clear();
    center.post("Other");
    std::vector<QString> others;
    for (int i = 0; i < count; ++i) {
        // Only the destroyed owners lost their "Other", which leaves 300 - 75 = 225 to be heard.
        if (i % 4 != 2)
            others.push_back(QStringLiteral("other %1").arg(i));
    }
    EXPECT_EQ(heard, others);

    // Registrations after the sweep come last and are found by their tokens.
    heard.clear();
    const ObserverToken late = center.addObserver("Changed", nullptr, record("late"));
    center.addObserver("Changed", nullptr, record("later"));
    center.removeObserver(late);
    // Destroys the owners of the 75 survivors from the first round. With "late" removed by its
    // token, "later" is the one "Changed" observer left.
    for (int i = 3; i < count; i += 4)
        owners[i].reset();
    center.post("Changed");
    EXPECT_EQ(heard, (std::vector<QString>{"later"}));
}

TEST_F(NotificationCenterTest, DestroyedOwnerStopsHearing)
{
    auto owner = std::make_unique<QObject>();
    center.addObserver("Changed", nullptr, record("owned"), owner.get());
    center.addObserver("Changed", nullptr, record("free"));
    // Destroying the owner is enough to end its registration; no removal call is made. The
    // observer without an owner stays.
    owner.reset();
    center.post("Changed");
    EXPECT_EQ(heard, (std::vector<QString>{"free"}));
}

// Faults that show only while a post is delivering: an observer removed (or whose owner is
// destroyed) by an earlier callback must not be called, and a callback removing itself must
// not destroy itself while it runs.
TEST_F(NotificationCenterTest, RemovalWhilePostingIsSafe)
{
    auto laterOwner = std::make_unique<QObject>();
    // Both tokens are captured by reference, because the callbacks are written before addObserver
    // has returned the values they need.
    ObserverToken laterToken;
    ObserverToken selfToken;
    auto capturedState = std::make_shared<QString>("still alive");
    std::weak_ptr<QString> watch = capturedState;

    selfToken = center.addObserver("Changed", nullptr, [this, &selfToken, capturedState](const Notification &) {
        center.removeObserver(selfToken);
        heard.push_back(*capturedState);  // the capture lives until the callback returns
    });
    // Leaves the string held by the callback's capture alone. The weak pointer can then tell when
    // the center has let go of the callback.
    capturedState.reset();
    center.addObserver("Changed", nullptr, [&](const Notification &) {
        // At this point the next two observers are still due in the running post. One goes by its
        // token and the other with its owner, and both must be skipped while "last" is still
        // reached.
        heard.push_back("remover");
        center.removeObserver(laterToken);
        laterOwner.reset();
    });
    laterToken = center.addObserver("Changed", nullptr, record("removed by token"));
    center.addObserver("Changed", nullptr, record("owner destroyed"), laterOwner.get());
    center.addObserver("Changed", nullptr, record("last"));

    center.post("Changed");
    EXPECT_EQ(heard, (std::vector<QString>{"still alive", "remover", "last"}));
    // The removed callback was kept while it ran, but must be released by the time post returns.
    EXPECT_TRUE(watch.expired());

    heard.clear();
    // The remover now repeats itself with a used token and an already empty owner, which must
    // change nothing.
    center.post("Changed");
    EXPECT_EQ(heard, (std::vector<QString>{"remover", "last"}));
}

TEST_F(NotificationCenterTest, CallbacksMayPostAndAddObservers)
{
    center.addObserver("Outer", nullptr, [&](const Notification &) {
        heard.push_back("outer");
        // An observer added during a post is not called by that same post, so its label is missing
        // from the list below.
        center.addObserver("Outer", nullptr, record("added during post"));
        // The nested post is delivered in full before it returns, which puts "inner" between
        // "outer" and "outer done".
        center.post("Inner");
        heard.push_back("outer done");
    });
    center.addObserver("Inner", nullptr, record("inner"));

    center.post("Outer");
    EXPECT_EQ(heard, (std::vector<QString>{"outer", "inner", "outer done"}));

    heard.clear();
    center.post("Inner");
    EXPECT_EQ(heard, (std::vector<QString>{"inner"}));
}

TEST_F(NotificationCenterTest, DeliversOnThePostingThread)
{
    QThread *deliveryThread = nullptr;
    center.addObserver("Changed", nullptr, [&](const Notification &) { deliveryThread = QThread::currentThread(); });
    QThread *workerThread = nullptr;
    std::thread worker([&] {
        workerThread = QThread::currentThread();
        center.post("Changed");
    });
    // After the join both plain pointers can be read without a lock. They are only compared, not
    // followed, as the thread has ended.
    worker.join();
    EXPECT_EQ(deliveryThread, workerThread);
    EXPECT_NE(deliveryThread, QThread::currentThread());
}

TEST_F(NotificationCenterTest, PostOnMainQueueDeliversLaterOnTheMainThread)
{
    QThread *deliveryThread = nullptr;
    QVariantMap info;
    center.addObserver("Changed", nullptr, [&](const Notification &n) {
        deliveryThread = QThread::currentThread();
        info = n.userInfo();
    });

    // Posting from the main thread is deferred as well: nothing is delivered until the loop turns.
    center.postOnMainQueue(Notification("Changed", nullptr, {{"From", "main"}}));
    EXPECT_EQ(deliveryThread, nullptr);
    testsupport::runOnePass();
    EXPECT_EQ(deliveryThread, QThread::currentThread());

    // Cleared so that the spin below waits for the worker's post and isn't satisfied by the first
    // delivery.
    deliveryThread = nullptr;
    std::thread worker([&] { center.postOnMainQueue(Notification("Changed", nullptr, {{"From", "worker"}})); });
    worker.join();
    ASSERT_TRUE(testsupport::spinEventLoopUntil([&] { return deliveryThread != nullptr; }));
    EXPECT_EQ(deliveryThread, QThread::currentThread());
    EXPECT_EQ(info.value("From").toString(), "worker");
}

TEST_F(NotificationCenterTest, ConcurrentPostsAndRegistrationsKeepEveryDelivery)
{
    constexpr int threadCount = 4;
    constexpr int postsPerThread = 2000;
    // Atomic because the callback runs on four posting threads at once.
    std::atomic<int> stableCount{0};
    center.addObserver("Tick", nullptr, [&](const Notification &) { ++stableCount; });

    std::atomic<bool> posting{true};
    // Keeps adding and removing a neighbour while the posts run, so that the list of observers
    // changes under them. The stable observer must still hear each of the 4 * 2000 = 8000 posts.
    std::thread churn([&] {
        while (posting) {
            const ObserverToken token = center.addObserver("Tick", nullptr, [](const Notification &) {});
            center.removeObserver(token);
        }
    });
    std::vector<std::thread> posters;
    for (int index = 0; index < threadCount; ++index) {
        posters.emplace_back([&] {
            for (int post = 0; post < postsPerThread; ++post)
                center.post("Tick");
        });
    }
    for (auto &poster : posters)
        poster.join();
    // Cleared only after the posters have ended, so registrations go on changing for as long as
    // there are posts.
    posting = false;
    churn.join();
    EXPECT_EQ(stableCount, threadCount * postsPerThread);
}

TEST(NotificationCenterDefault, IsOneSharedCenter)
{
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    // The shared center outlives this test, and the callback refers to a local counter. The
    // owner's destruction ends the registration when the test leaves.
    QObject owner;
    int count = 0;
    NotificationCenter::defaultCenter().addObserver("SharedCenterTest", nullptr, [&](const Notification &) { ++count; },
                                                    &owner);
    NotificationCenter::defaultCenter().post("SharedCenterTest");
    EXPECT_EQ(count, 1);
}

}  // namespace
