#include "LocalFeedbackSite.h"

#include "support/DropEvents.h"
#include "support/TestData.h"

#include "Tessarine/guidance/RatingLinks.h"
#include "Tessarine/guidance/VXFeedbackController.h"
#include "Tessarine/guidance/VXFeedbackFormController.h"
#include "Tessarine/guidance/VXHappyNotHappyController.h"

#include "platform/appkit/Sheets.h"
#include "platform/foundation/LogCapture.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

using namespace Tessarine;
using platform::foundation::UserDefaults;

namespace {

// A feedback window sending to the local site; the defaults it reads are removed afterwards.
class VXFeedbackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LocalFeedbackSite::trustTestCertificate(); }

    void SetUp() override
    {
        UserDefaults::standard().setObject(site.address(), VXFeedbackFormController::siteAddressDefaultsKey());
        ASSERT_NE(feedback.formWindow(), nullptr);
        ASSERT_FALSE(feedback.formControllers().empty());
        form = feedback.formControllers().front();
        ASSERT_NE(form->view(), nullptr);
    }

    void TearDown() override
    {
        for (const QString &key : {VXFeedbackFormController::siteAddressDefaultsKey(),
                                   VXFeedbackFormController::emailDefaultsKey()})
            UserDefaults::standard().removeObject(key);
        kVXLinkStringAppStoreRating().reset();
    }

    bool sendAndWait()
    {
        form->send();
        return QTest::qWaitFor([this] { return feedback.state() != VXFeedbackState::sending; }, 10000);
    }

    QJsonObject sentBody(int index = 0) const
    {
        return QJsonDocument::fromJson(site.requests().value(index).body).object();
    }

    LocalFeedbackSite site;
    VXFeedbackController feedback;
    VXFeedbackFormController *form = nullptr;
};

QImage filledImage(const QColor &colour, QImage::Format format)
{
    QImage image(8, 6, format);
    image.fill(colour);
    return image;
}

}  // namespace

TEST_F(VXFeedbackTest, TheReplyDecidesBetweenDoneAndFailed)
{
    const struct {
        const char *what;
        LocalFeedbackSite::Answer answer;
        int status;
        QByteArray body;
        VXFeedbackState state;
    } cases[] = {
        {"confirmed", LocalFeedbackSite::Answer::Reply, 200, "message sent, thanks", VXFeedbackState::done},
        {"capital S", LocalFeedbackSite::Answer::Reply, 200, "Sent", VXFeedbackState::failed},
        {"empty", LocalFeedbackSite::Answer::Reply, 200, "", VXFeedbackState::failed},
        {"not ASCII", LocalFeedbackSite::Answer::Reply, 200, "sent \xc3\xa9", VXFeedbackState::failed},
        {"error status", LocalFeedbackSite::Answer::Reply, 500, "sent", VXFeedbackState::failed},
        {"dropped", LocalFeedbackSite::Answer::Drop, 0, "", VXFeedbackState::failed},
        {"longer than a short page", LocalFeedbackSite::Answer::Reply, 200,
         "sent" + QByteArray(VXFeedbackController::longestReply, ' '), VXFeedbackState::failed},
    };
    for (const auto &c : cases) {
        c.answer == LocalFeedbackSite::Answer::Reply ? site.answerWith(c.status, c.body) : site.answer(c.answer);
        ASSERT_TRUE(sendAndWait()) << c.what;
        EXPECT_EQ(feedback.state(), c.state) << c.what;
        EXPECT_FALSE(feedback.isSending()) << c.what;
    }
    // A dropped connection may be tried again by the network layer.
    ASSERT_GE(site.requests().size(), 7);
    EXPECT_EQ(site.requests().front().method, "POST");
    EXPECT_EQ(site.requests().front().path, "/PHP/inAppFormFeedback.php");
}

TEST_F(VXFeedbackTest, TheSheetTellsTheStateAndItsButtonActsOnIt)
{
    site.answer(LocalFeedbackSite::Answer::Hold);
    form->send();
    EXPECT_EQ(feedback.state(), VXFeedbackState::sending);
    EXPECT_EQ(platform::appkit::Sheets::attached(feedback.formWindow()), feedback.informationSheet());
    EXPECT_EQ(feedback.cancelDoneButton()->title(), QStringLiteral("Cancel"));
    EXPECT_EQ(feedback.informationTextField()->stringValue(), QStringLiteral("Sending your feedback…"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !site.requests().isEmpty(); }, 10000));
    feedback.cancelDoneWith_sender();
    EXPECT_EQ(feedback.state(), VXFeedbackState::none);
    EXPECT_FALSE(feedback.isSending());
    EXPECT_EQ(platform::appkit::Sheets::attached(feedback.formWindow()), nullptr);
    EXPECT_EQ(feedback.cancelDoneButton()->title(), QStringLiteral("Close"));

    site.answerWith(200, "nope");
    ASSERT_TRUE(sendAndWait());
    EXPECT_EQ(feedback.cancelDoneButton()->title(), QStringLiteral("OK :-("));
    feedback.cancelDoneWith_sender();
    EXPECT_EQ(feedback.state(), VXFeedbackState::failed);

    site.answerWith(200, "sent");
    feedback.showWindow();
    ASSERT_TRUE(sendAndWait());
    EXPECT_EQ(feedback.informationTextField()->stringValue(), QStringLiteral("Thank you! Your feedback has arrived."));
    feedback.cancelDoneWith_sender();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !feedback.formWindow()->isVisible(); }, 2000));
}

TEST_F(VXFeedbackTest, ASiteThatDoesNotAnswerInTimeLeavesTheSheetSayingItFailed)
{
    feedback.setReplyTimeout(std::chrono::milliseconds(50));
    site.answer(LocalFeedbackSite::Answer::Hold);
    feedback.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(feedback.formWindow()));
    QTest::keyClicks(form->messageTextView(), QStringLiteral("Hello?"));
    QTest::mouseClick(form->sendButton(), Qt::LeftButton, {}, form->sendButton()->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([this] { return feedback.state() != VXFeedbackState::sending; }, 10000));
    EXPECT_EQ(feedback.state(), VXFeedbackState::failed);
    EXPECT_FALSE(feedback.isSending());
    EXPECT_EQ(platform::appkit::Sheets::attached(feedback.formWindow()), feedback.informationSheet());
    EXPECT_EQ(feedback.informationTextField()->stringValue(),
              QStringLiteral("Your feedback could not be sent. Please try again later."));
    EXPECT_EQ(feedback.cancelDoneButton()->title(), QStringLiteral("OK :-("));
}

TEST_F(VXFeedbackTest, TheBodyCarriesTheFormInItsOrderWithThePictureInBase64)
{
    UserDefaults::standard().setObject(QStringLiteral("me@example.com"), VXFeedbackFormController::emailDefaultsKey());
    form->setMessage(QStringLiteral("Hello \"site\""));
    const QImage picture = filledImage(QColor(10, 20, 30), QImage::Format_RGB32);
    form->setImage(picture);
    ASSERT_TRUE(sendAndWait());
    const QByteArray raw = site.requests().value(0).body;
    EXPECT_TRUE(raw.startsWith("{\"Title\":\"Feedback\",\"eMail\":\"me@example.com\",\"Message\":\"Hello \\\"site\\\"\","
                               "\"Image\":\""))
        << raw.left(120).constData();
    const QJsonObject body = sentBody();
    EXPECT_EQ(body.keys().size(), 6);
    EXPECT_EQ(body.value(QStringLiteral("Extension")).toString(), QStringLiteral("jpg"));
    EXPECT_EQ(body.value(QStringLiteral("Rating")).toString(), QStringLiteral("0"));
    EXPECT_FALSE(body.value(QStringLiteral("Image")).toString().contains(QLatin1Char('\n')));
    const QImage decoded = QImage::fromData(QByteArray::fromBase64(body.value(QStringLiteral("Image")).toString().toLatin1()));
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), picture.size());
    EXPECT_NEAR(QColor(decoded.pixel(3, 3)).blue(), 30, 4);
    EXPECT_TRUE(raw.endsWith(",\"Rating\":\"0\"}"));
}

TEST_F(VXFeedbackTest, OptionalFieldsStayOutWhenAbsentOrDeclined)
{
    form->setImage(filledImage(QColor(255, 0, 0, 128), QImage::Format_ARGB32));
    form->setIncludeEmail(false);
    UserDefaults::standard().setObject(QStringLiteral("me@example.com"), VXFeedbackFormController::emailDefaultsKey());
    QJsonObject body = QJsonDocument::fromJson(form->requestBody()).object();
    EXPECT_FALSE(body.contains(QStringLiteral("eMail")));
    EXPECT_EQ(body.value(QStringLiteral("Extension")).toString(), QStringLiteral("png"));
    form->setIncludeEmail(true);
    UserDefaults::standard().removeObject(VXFeedbackFormController::emailDefaultsKey());
    form->setImage(QImage());
    body = QJsonDocument::fromJson(form->requestBody()).object();
    EXPECT_FALSE(body.contains(QStringLiteral("eMail")));
    EXPECT_FALSE(body.contains(QStringLiteral("Image")));
    EXPECT_FALSE(body.contains(QStringLiteral("Extension")));
    // A form without a rating view sends no rating.
    VXFeedbackFormController bare;
    EXPECT_FALSE(QJsonDocument::fromJson(bare.requestBody()).object().contains(QStringLiteral("Rating")));
}

TEST_F(VXFeedbackTest, OnlyAnHttpsSiteIsSentTo)
{
    for (const char *address : {"http://127.0.0.1:9", "ftp://example.com", "", "https://"}) {
        UserDefaults::standard().setObject(QString::fromLatin1(address), VXFeedbackFormController::siteAddressDefaultsKey());
        platform::foundation::LogCapture log;
        form->send();
        EXPECT_EQ(feedback.state(), VXFeedbackState::none) << address;
        EXPECT_TRUE(log.contains(QStringLiteral("is no https address"))) << address;
    }
    QTest::qWait(50);
    EXPECT_TRUE(site.requests().isEmpty());
}

TEST_F(VXFeedbackTest, TypingStarsAndSendingThroughTheForm)
{
    feedback.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(feedback.formWindow()));
    QTest::keyClicks(form->messageTextView(), QStringLiteral("Great app"));
    auto *stars = form->ratingView();
    ASSERT_NE(stars, nullptr);
    ASSERT_GE(stars->width(), 50);
    // The middle of the fourth star.
    const int starWidth = stars->width() / 5;
    QTest::mouseClick(stars, Qt::LeftButton, {}, QPoint(starWidth * 3 + starWidth / 2, stars->height() / 2));
    EXPECT_EQ(form->rating(), 4);
    EXPECT_EQ(stars->rating(), 4);
    // And back from the form: the stars follow the form's rating.
    form->setRating(2);
    EXPECT_EQ(stars->rating(), 2);
    QTest::mouseClick(stars, Qt::LeftButton, {}, QPoint(starWidth * 3 + starWidth / 2, stars->height() / 2));
    QTest::mouseClick(form->sendButton(), Qt::LeftButton, {}, form->sendButton()->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([this] { return feedback.state() != VXFeedbackState::sending; }, 10000));
    EXPECT_EQ(feedback.state(), VXFeedbackState::done);
    EXPECT_EQ(sentBody().value(QStringLiteral("Message")).toString(), QStringLiteral("Great app"));
    EXPECT_EQ(sentBody().value(QStringLiteral("Rating")).toString(), QStringLiteral("4"));
}

TEST_F(VXFeedbackTest, AnImageFileDroppedOnTheWellIsSent)
{
    feedback.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(feedback.formWindow()));
    QTemporaryDir folder;
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 60));
    const QString path = folder.filePath(QStringLiteral("screen.png"));
    ASSERT_TRUE(picture.save(path, "PNG"));
    ASSERT_NE(form->imageDropView(), nullptr);
    const auto data = filesData({path});
    bool entered = false;
    EXPECT_TRUE(dragAndDrop(*form->imageDropView(), *data, &entered));
    EXPECT_TRUE(entered);
    ASSERT_EQ(form->image().size(), picture.size());

    ASSERT_TRUE(sendAndWait());
    const QJsonObject body = sentBody();
    EXPECT_EQ(body.value(QStringLiteral("Extension")).toString(), QStringLiteral("jpg"));
    const QImage decoded = QImage::fromData(QByteArray::fromBase64(body.value(QStringLiteral("Image")).toString().toLatin1()));
    ASSERT_EQ(decoded.size(), picture.size());
    EXPECT_NEAR(QColor(decoded.pixel(12, 8)).red(), 200, 6);

    // A file that holds no picture takes the picture away again.
    const QString note = folder.filePath(QStringLiteral("note.txt"));
    QFile file(note);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const auto noteData = filesData({note});
    EXPECT_FALSE(dragAndDrop(*form->imageDropView(), *noteData));
    EXPECT_TRUE(form->image().isNull());
}

TEST_F(VXFeedbackTest, FiveStarsOfferTheStoreOnlyWithARatingLink)
{
    // Without a link the button stays as the interface file has it.
    const bool shownBefore = !form->ratingButton()->isHidden();
    form->setRating(5);
    EXPECT_EQ(!form->ratingButton()->isHidden(), shownBefore);
    EXPECT_FALSE(form->ratingPopover()->isShown());

    kVXLinkStringAppStoreRating() = QStringLiteral("https://example.com/rate");
    VXFeedbackController linked;
    ASSERT_NE(linked.formWindow(), nullptr);
    VXFeedbackFormController *linkedForm = linked.formControllers().front();
    linked.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(linked.formWindow()));
    ASSERT_TRUE(linkedForm->ratingLink());
    linkedForm->setRating(5);
    EXPECT_FALSE(linkedForm->ratingButton()->isHidden());
    EXPECT_TRUE(linkedForm->ratingButton()->isEnabled());
    EXPECT_TRUE(linkedForm->ratingPopover()->isShown());
    linkedForm->setRating(4);
    EXPECT_TRUE(linkedForm->ratingButton()->isHidden());
    EXPECT_FALSE(linkedForm->ratingButton()->isEnabled());
    EXPECT_FALSE(linkedForm->ratingPopover()->isShown());
}

TEST(VXFeedbackFormsTest, FormsComeFromTheDictionariesOfTheFile)
{
    VXFeedbackController feedback;
    ASSERT_NE(feedback.formWindow(), nullptr);
    feedback.loadForms(testsupport::testDataPath(QStringLiteral("Forms.plist")));
    ASSERT_EQ(feedback.formControllers().size(), 2u);
    ASSERT_EQ(feedback.tabView()->numberOfItems(), 2);
    EXPECT_EQ(feedback.tabView()->items().at(1)->label(), QStringLiteral("Wish"));
    VXFeedbackFormController *bug = feedback.formControllers()[0];
    VXFeedbackFormController *wish = feedback.formControllers()[1];
    EXPECT_TRUE(bug->welcome().startsWith(QStringLiteral("We make our Apps for you")));
    EXPECT_EQ(wish->welcome(), QStringLiteral("Tell us your wish."));
    EXPECT_EQ(wish->message(), QString());
    ASSERT_NE(bug->view(), nullptr);
    EXPECT_EQ(bug->messageTextView()->string(), QStringLiteral("Steps:"));
    bug->setMessage(std::nullopt);
    EXPECT_EQ(bug->message(), QStringLiteral("Steps:"));
    EXPECT_EQ(bug->sendButton()->title(), QStringLiteral("Send Bug"));
    // The tab follows a renamed form.
    bug->setName(QStringLiteral("Crash"));
    EXPECT_EQ(feedback.tabView()->items().at(0)->label(), QStringLiteral("Crash"));

    feedback.loadForms(testsupport::testDataPath(QStringLiteral("Missing.plist")));
    EXPECT_TRUE(feedback.formControllers().empty());
    EXPECT_EQ(feedback.tabView()->numberOfItems(), 0);
}

TEST(VXHappyNotHappyTest, KeysAreNamesOnly)
{
    const QVariantMap before = UserDefaults::standard().dictionaryRepresentation();
    VXHappyNotHappyController::registerAppStart(nullptr);
    EXPECT_EQ(UserDefaults::standard().dictionaryRepresentation(), before);
    EXPECT_EQ(VXHappyNotHappyController::shared().kVXRateUsHasRatedKey, QStringLiteral("rate.ratedVersion"));
    EXPECT_EQ(VXHappyNotHappyController::shared().kVXRateUsNeverAskKey, QStringLiteral("rate.neverAsk"));
    EXPECT_EQ(VXHappyNotHappyController::shared().kVXRateUsTimesStartedKey, QStringLiteral("rate.timesStarted"));
}

TEST_F(VXFeedbackTest, CapturingTakesAnotherWindowOfTheProgramAndEndsTheSheet)
{
    feedback.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(feedback.formWindow()));
    form->captureWindow();
    form->captureWindow();  // one timer still
    EXPECT_TRUE(form->isCapturing());
    EXPECT_EQ(platform::appkit::Sheets::attached(feedback.formWindow()), form->screenshotAlert());
    // The form's own window keeps the capture waiting.
    QApplication::setActiveWindow(feedback.formWindow());
    form->verifyForScreenhot();
    EXPECT_TRUE(form->isCapturing());

    QWidget other;
    other.resize(120, 80);
    other.setAutoFillBackground(true);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QApplication::setActiveWindow(&other);
    form->verifyForScreenhot();
    EXPECT_FALSE(form->isCapturing());
    EXPECT_FALSE(form->image().isNull());
    EXPECT_EQ(platform::appkit::Sheets::attached(feedback.formWindow()), nullptr);

    form->captureWindow();
    form->cancelCaptureWindow();
    EXPECT_FALSE(form->isCapturing());
}
