#include "Tessarine/foundation/VXURLSession.h"

#include <QNetworkReply>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Tessarine;

namespace {

// A reply that is never sent anywhere: the test plays its progress and end.
class PlayedReply : public QNetworkReply {
public:
    PlayedReply() { open(QIODevice::ReadOnly); }
    void abort() override {}
    void play(qint64 sent, qint64 total) { emit uploadProgress(sent, total); }
    void end() { emit finished(); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

class Listener : public VXJSONClientUploadDelegate {
public:
    void uploadProgress(VXURLSession &, double progress) override { heard.push_back(progress); }
    std::vector<double> heard;
};

TEST(VXURLSessionTest, ProgressIsTheFractionSentAndAnUploadOfNothingIsComplete)
{
    struct Case {
        qint64 sent, total;
        std::optional<double> heard;
    };
    for (const Case &c : {Case{50, 200, 0.25}, Case{200, 200, 1.0}, Case{0, 0, 1.0}, Case{10, -1, std::nullopt}}) {
        SCOPED_TRACE(c.total);
        VXURLSession session(nullptr, QUrl(), QStringLiteral("boundary"));
        PlayedReply reply;
        const auto listener = std::make_shared<Listener>();
        session.addDelegate(&reply, listener);
        reply.play(c.sent, c.total);
        if (c.heard) {
            ASSERT_EQ(listener->heard.size(), 1u);
            EXPECT_TRUE(std::isfinite(listener->heard[0]));
            EXPECT_EQ(listener->heard[0], *c.heard);
        } else {
            EXPECT_TRUE(listener->heard.empty());
        }
    }
}

TEST(VXURLSessionTest, TheFirstPairHearsAndTheEndForgetsAllPairsOfTheUpload)
{
    VXURLSession session(nullptr, QUrl(QStringLiteral("https://example.invalid/error")), QStringLiteral("b"));
    PlayedReply reply;
    PlayedReply unpaired;
    const auto first = std::make_shared<Listener>();
    const auto second = std::make_shared<Listener>();
    session.addDelegate(&reply, first);
    session.addDelegate(&reply, second);

    session.didSendBodyData(&unpaired, 1, 2);
    reply.play(1, 4);
    EXPECT_EQ(first->heard, std::vector<double>{0.25});
    EXPECT_TRUE(second->heard.empty());

    reply.end();
    EXPECT_TRUE(session.delegates().empty());
    reply.play(2, 4);
    EXPECT_EQ(first->heard.size(), 1u);

    // A reply deleted before it finished leaves no pair behind.
    auto dropped = std::make_unique<PlayedReply>();
    session.addDelegate(dropped.get(), first);
    dropped.reset();
    EXPECT_TRUE(session.delegates().empty());
}

TEST(VXURLSessionTest, AReceiverLetGoByItsOwnerHearsUntilItsUploadEnds)
{
    VXURLSession session(nullptr, QUrl(), QStringLiteral("b"));
    PlayedReply reply;
    auto listener = std::make_shared<Listener>();
    const std::weak_ptr<Listener> watched = listener;
    session.addDelegate(&reply, std::move(listener));

    reply.play(1, 2);
    ASSERT_FALSE(watched.expired());
    EXPECT_EQ(watched.lock()->heard, std::vector<double>{0.5});
    reply.end();
    EXPECT_TRUE(watched.expired());
}

}  // namespace
