#include "platform/foundation/WebAddressOpener.h"

#include "EventLoopSpinning.h"

#include "support/DesktopBrowser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QProcess>

#include <memory>
#include <optional>

using platform::foundation::WebAddressOpener;

namespace {

// The answer the opener gives for the address, once it has come.
std::optional<bool> answerFor(const QUrl &address)
{
    std::optional<bool> answer;
    WebAddressOpener::open(address, nullptr, [&answer](bool opened) { answer = opened; });
    testsupport::spinEventLoopUntil([&answer] { return answer.has_value(); });
    return answer;
}

}  // namespace

// The browser gets the address whole, as one argument: signs a shell would act on are passed on
// as they are, and run nothing.
TEST(WebAddressOpenerTest, TheBrowserGetsTheAddressAsOneArgument)
{
    const QUrl address(QStringLiteral("https://example.org/a b;c?x=$(false)&y='z'|w`v`#top"));
    ASSERT_TRUE(address.isValid());
    const DesktopBrowser browser(DesktopBrowser::Kind::WritesDown);
    EXPECT_EQ(answerFor(address), true);
    EXPECT_EQ(browser.openedAddresses(), QList<QUrl>{address});
}

// Every way of not opening is answered as such: no opener, an opener that finds no browser, and
// an address that is no absolute address (one that could pass for an option of the opener).
TEST(WebAddressOpenerTest, WhatIsNotOpenedIsAnsweredSo)
{
    const struct {
        const char *address;
        DesktopBrowser::Kind desktop;
    } table[] = {
        {"https://example.org/", DesktopBrowser::Kind::NoOpener},
        {"https://example.org/", DesktopBrowser::Kind::NoBrowser},
        {"--help", DesktopBrowser::Kind::WritesDown},
        {"example.org/page", DesktopBrowser::Kind::WritesDown},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.address);
        const DesktopBrowser browser(row.desktop);
        EXPECT_EQ(answerFor(QUrl(QString::fromLatin1(row.address))), false);
        EXPECT_TRUE(browser.openedAddresses().isEmpty());
    }
}

// An answer for one who has gone is not given.
TEST(WebAddressOpenerTest, NoAnswerComesOnceTheAskerHasGone)
{
    const DesktopBrowser browser(DesktopBrowser::Kind::WritesDown);
    auto asker = std::make_unique<QObject>();
    bool answered = false;
    WebAddressOpener::open(QUrl(QStringLiteral("https://example.org/gone")), asker.get(), [&answered](bool) { answered = true; });
    asker.reset();
    // The opener, the program's while it runs, goes once it has ended.
    ASSERT_TRUE(testsupport::spinEventLoopUntil([] { return QCoreApplication::instance()->findChildren<QProcess *>().isEmpty(); }));
    EXPECT_EQ(browser.openedAddresses(), QList<QUrl>{QUrl(QStringLiteral("https://example.org/gone"))});
    EXPECT_FALSE(answered);
}
