/*
 * Tests the about window through its settings, its buttons and the links it opens. Web addresses
 * are collected by a recording browser and mail addresses by a handler for the mailto scheme. The
 * fixture sets an application name containing a blank, from which the default subjects and the app
 * link are derived. Two tests show the window itself, one for the fade over the credits and one
 * for closing it.
 */
#include "library/foundation/VXSystemInfo.h"
#include "library/help/VXAboutBoxController.h"
#include "library/help/VXEdgeFadeMask.h"
#include "platform/controls/TextView.h"
#include "platform/foundation/EventLoopSpinning.h"

#include "support/DesktopBrowser.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Takes the mail addresses the about window asks the desktop to open.
class OpenedLinks : public QObject {
    Q_OBJECT
public:
    // Qt calls the slot by this name at run time, so renaming open() without the string would stop
    // mail from arriving here. The handler is set for the whole process, so the destructor takes
    // it off again.
    OpenedLinks() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open"); }
    ~OpenedLinks() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

// The application named with a blank, as a bundle name may be.
class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedName = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("Picture Maker"));
    }
    void TearDown() override { QCoreApplication::setApplicationName(savedName); }
    QString savedName;
};

TEST_F(AboutBoxTest, TheAppNameRunsTheWordsTogetherInTheDefaults)
{
    VXAboutBoxController about;
    EXPECT_EQ(about.appName(), QStringLiteral("PictureMaker"));
    EXPECT_EQ(about.bugSubject(), QStringLiteral("PictureMaker had a hick up"));
    EXPECT_EQ(about.requestSubject(), QStringLiteral("PictureMaker: Feature Request"));
    EXPECT_EQ(about.requestBody(), QStringLiteral("I wish PictureMaker could:\n\n"));
    EXPECT_TRUE(about.companyLink().isEmpty()) << "no maker address is built in";
    EXPECT_TRUE(about.appLink().isEmpty());
    about.setCompanyLink(QStringLiteral("https://maker.example.org"));
    // The app link has no value of its own yet, so it is built from the company link, a slash and
    // the name without its blank. One set through setAppLink, as in the next test, takes its
    // place.
    EXPECT_EQ(about.appLink(), QStringLiteral("https://maker.example.org/PictureMaker"));
}

TEST_F(AboutBoxTest, EachLinkOpensItsOwnSetting)
{
    const DesktopBrowser browser(DesktopBrowser::Kind::WritesDown);
    VXAboutBoxController about;
    about.setCompanyLink(QStringLiteral("https://maker.example.org"));
    about.setFacebookLink(QStringLiteral("https://facebook.example.org/maker"));
    about.setTwitterLink(QStringLiteral("https://twitter.example.org/maker"));
    about.setAppLink(QStringLiteral("https://apps.example.org/picture"));
    ASSERT_TRUE(about.window());
    // Each address reaches the browser before the next button is clicked.
    const auto click = [&about, &browser](const char *button) {
        // The count is taken before the click, so the wait ends on a new address and not on an
        // earlier one.
        const qsizetype before = browser.openedAddresses().size();
        QTest::mouseClick(about.outlet<QPushButton>(QString::fromLatin1(button)), Qt::LeftButton);
        return testsupport::spinEventLoopUntil([&browser, before] { return browser.openedAddresses().size() > before; });
    };
    for (const char *button : {"websiteButton", "appWebsiteButton", "facebookButton", "twitterButton"})
        EXPECT_TRUE(click(button)) << button << " opens nothing";
    EXPECT_EQ(browser.openedAddresses(), QList<QUrl>({QUrl(QStringLiteral("https://maker.example.org")),
                                                      QUrl(QStringLiteral("https://apps.example.org/picture")),
                                                      QUrl(QStringLiteral("https://facebook.example.org/maker")),
                                                      QUrl(QStringLiteral("https://twitter.example.org/maker"))}));
    about.setTwitterLink(QStringLiteral("not a link at all ::"));
    about.openTwitter();
    // That nothing was opened cannot be waited for, so a good click follows as a marker. Four
    // addresses plus this one make 5; the bad one would have made 6.
    ASSERT_TRUE(click("websiteButton"));
    EXPECT_EQ(browser.openedAddresses().size(), 5) << "an address that is no URL opens nothing";
}

TEST_F(AboutBoxTest, TheFeatureRequestMailKeepsEverySignInItsParts)
{
    OpenedLinks opened;
    VXAboutBoxController about;
    about.setRequestMail(QStringLiteral("wishes@maker.example.org"));
    // These signs have a meaning in a URL: left unencoded, & would end the subject, # would start
    // a fragment and = would split a name from its value.
    about.setRequestSubject(QStringLiteral("Crop & rotate? #1"));
    about.setRequestBody(QStringLiteral("a=b & c\nnext line"));
    about.sendFeatureRequest();
    ASSERT_EQ(opened.urls.size(), 1);
    const QUrl mail = opened.urls.first();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral("wishes@maker.example.org"));
    EXPECT_TRUE(mail.fragment().isEmpty()) << "the # stayed inside the subject";
    const QUrlQuery query(mail);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("SUBJECT"), QUrl::FullyDecoded), QStringLiteral("Crop & rotate? #1"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("BODY"), QUrl::FullyDecoded), QStringLiteral("a=b & c\nnext line"));
    EXPECT_FALSE(query.queryItemValue(QStringLiteral("BODY"), QUrl::FullyDecoded).contains(QStringLiteral("Application")))
        << "no system report in a wish";
}

TEST_F(AboutBoxTest, TheCreditsFadeOverThirtyPointsAtBothEdgesAfterAResize)
{
    VXAboutBoxController about;
    about.showWindow();
    QWidget *window = about.window();
    ASSERT_TRUE(window && about.textView() && about.fadeMask());
    EXPECT_TRUE(about.textView()->toPlainText().contains(QStringLiteral("Credits")));
    EXPECT_EQ(about.versionTF()->text(), VXSystemInfo::appVersion());
    for (const QSize size : {QSize(420, 440), QSize(500, 700), QSize(420, 300)}) {
        SCOPED_TRACE(size.height());
        window->resize(size);
        const double height = about.textView()->height();
        EXPECT_EQ(about.fadeMask()->size(), QSizeF(about.textView()->size()));
        const QGradientStops stops = about.fadeMask()->gradient().stops();
        ASSERT_EQ(stops.size(), 4);
        // Stops are fractions of the height, so thirty points give a different one at each height:
        // in a view 300 high they sit at 0.1 and 0.9. The alpha goes from 0 at the first stop to
        // 255 at this one.
        EXPECT_NEAR(stops[1].first * height, 30, 1e-9);
        EXPECT_NEAR((1 - stops[2].first) * height, 30, 1e-9);
        EXPECT_EQ(stops[0].second.alpha(), 0);
        EXPECT_EQ(stops[1].second.alpha(), 255);
    }
    EXPECT_EQ(about.textView()->width(), 360);
    window->close();
}

TEST_F(AboutBoxTest, ClosingDropsTheWindowSoTheNextShowingLoadsItAfresh)
{
    VXAboutBoxController about;
    about.showWindow();
    // A QPointer turns null when its widget is deleted, so it can be read afterwards where a plain
    // pointer would dangle.
    QPointer<QWidget> first = about.window();
    about.close();
    // The window need not be gone when close() returns; a few event passes let the deletion
    // happen.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    EXPECT_FALSE(about.isLoaded());
    EXPECT_TRUE(first.isNull());
}

}  // namespace

#include "AboutBoxTest.moc"
