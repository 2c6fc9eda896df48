// Help's web addresses where the desktop has no browser: the person is told, and given the
// address to copy.
#include "TemplateWindowFixture.h"

#include "platform/appkit/Alert.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include <utility>

using namespace applicationtest;

namespace {

// A desktop with no browser: no opener on the program search path and no browser named in the
// environment, for as long as it lives.
class DesktopWithoutBrowser {
public:
    DesktopWithoutBrowser()
    {
        for (const char *name : {"PATH", "BROWSER", "DEFAULT_BROWSER"})
            m_saved.append({name, qgetenv(name)});
        qputenv("PATH", QFile::encodeName(m_emptyFolder.path()));
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
    }
    ~DesktopWithoutBrowser()
    {
        for (const auto &[name, value] : m_saved)
            value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }

private:
    QTemporaryDir m_emptyFolder;
    QList<std::pair<const char *, QByteArray>> m_saved;
};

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
// field that Ctrl+C copies from; Return closes it.
TEST_F(HelpAddressesTest, AnAddressNoBrowserOpensIsShownToCopy)
{
    openBlankClassicalFromTheChooser();
    ASSERT_FALSE(HasFatalFailure());
    const DesktopWithoutBrowser noBrowser;
    // The platform's own alerts, as the person sees them.
    VXSetAlertPresenter({});
    const struct {
        const char *item;
        QString address;
    } table[] = {
        {"actionHomePage", LMDocumentController::homePageAddress},
        {"actionFacebookPage", LMDocumentController::facebookPageAddress},
        {"actionTwitterPage", LMDocumentController::twitterPageAddress},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.item);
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
