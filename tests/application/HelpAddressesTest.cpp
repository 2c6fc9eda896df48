// Help's web addresses where the desktop has no browser: the person is told, and given the
// address to copy.
#include "TemplateWindowFixture.h"

#include "platform/appkit/Alert.h"

#include "support/DesktopBrowser.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QUrl>

using namespace applicationtest;

namespace {

class HelpAddressesTest : public TemplateWindowFixture {
protected:
    // The program started as a person starts it, and Blank Classical double-clicked in its
    // chooser: the new window comes to the front with the keyboard by itself.
    void openBlankClassicalFromTheChooser()
    {
        controller->finishLaunching({});
        document = openFromChooser(*controller, QStringLiteral("Blank - Classical"));
        ASSERT_TRUE(document) << "a double click in the chooser opens no document";
        window = qobject_cast<QMainWindow *>(document->window());
        ASSERT_TRUE(window);
        ASSERT_TRUE(testsupport::spinEventLoopUntil([this] { return window->isActiveWindow(); }))
            << "the new window does not come to the front";
    }
};

}  // namespace

// Where the desktop opens no web address, Help's home page and social items do not fail without a
// word: an alert on the window says the address could not be opened and shows it, selected, in a
// field that Ctrl+C copies from; Return closes it. So on a desktop without the opener, and on one
// whose opener runs and finds no browser to hand the address to.
TEST_F(HelpAddressesTest, AnAddressNoBrowserOpensIsShownToCopy)
{
    openBlankClassicalFromTheChooser();
    ASSERT_FALSE(HasFatalFailure());
    // The platform's own alerts, as the person sees them.
    VXSetAlertPresenter({});
    const struct {
        const char *item;
        QString address;
        DesktopBrowser::Kind desktop;
    } table[] = {
        {"actionHomePage", LMDocumentController::homePageAddress, DesktopBrowser::Kind::NoBrowser},
        {"actionFacebookPage", LMDocumentController::facebookPageAddress, DesktopBrowser::Kind::NoBrowser},
        {"actionTwitterPage", LMDocumentController::twitterPageAddress, DesktopBrowser::Kind::NoBrowser},
        {"actionHomePage", LMDocumentController::homePageAddress, DesktopBrowser::Kind::NoOpener},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.item);
        SCOPED_TRACE(row.desktop == DesktopBrowser::Kind::NoOpener ? "no opener" : "no browser");
        const DesktopBrowser desktop(row.desktop);
        makeDocumentWindowActive();
        chooseFromMenu(window, QStringLiteral("menuHelp"), menuItem(QString::fromLatin1(row.item)));
        QPointer<platform::appkit::Alert> alert;
        ASSERT_TRUE(testsupport::spinEventLoopUntil([&] {
            for (auto *shown : window->findChildren<platform::appkit::Alert *>())
                if (shown->isVisible())
                    alert = shown;
            return bool(alert);
        })) << "nothing tells the address could not be opened";
        EXPECT_EQ(alert->messageText(), QStringLiteral("The address could not be opened."));
        auto *field = alert->findChild<QLineEdit *>(QStringLiteral("addressField"));
        ASSERT_TRUE(field && field->isVisible());
        EXPECT_EQ(field->text(), QUrl(row.address).toString());
        ASSERT_TRUE(testsupport::spinEventLoopUntil([field] { return field->hasFocus(); }));
        EXPECT_EQ(field->selectedText(), field->text());
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), field->text());
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(testsupport::spinEventLoopUntil([&] { return !alert || !alert->isVisible(); }));
    }
}
