/*
 * Runs the shared about window: it fills in the loaded interface, lays it out again on each resize
 * and turns button clicks into opened pages or mails. Each address and text is worked out when
 * asked for, from a caller's setting or else a default, so a changed app name or company link also
 * reaches the defaults built from it. Closing unloads the window, while the controller and its
 * settings stay for the next showing.
 */
#include "library/help/VXAboutBoxController.h"

#include "library/foundation/VXSystemInfo.h"
#include "library/foundation/WebAddress.h"
#include "library/help/HelpInterfaceClasses.h"
#include "library/help/VXEdgeFadeMask.h"
#include "platform/controls/CloseKeys.h"
#include "platform/controls/TextView.h"
#include "platform/foundation/Bundle.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

using platform::foundation::Bundle;

namespace {

// Doesn't own the controller. It turns null when the controller is destroyed, and sharedAboutBox()
// then makes a new one.
QPointer<VXAboutBoxController> theAboutBox;

// Where the credits text sits in the window: its sides, its top and the room below it for the
// buttons.
constexpr int textMargin = 30;
constexpr int textTop = 92;
constexpr int textBottomMargin = 118;
// The rows start 100 and 60 pixels above the window's bottom edge. The text ends 118 above it, so
// a first row moved higher than that would cover the text.
constexpr int firstButtonRowFromBottom = 100;
constexpr int buttonRowStep = 40;

// Tests for null, not for empty: a setting of "" counts as an override and stays empty, while a
// null QString brings the default back.
QString orDefault(const QString &stored, const QString &fallback)
{
    return stored.isNull() ? fallback : stored;
}

// The maker's addresses come from the main bundle's information; none is built in.
QString makerEntry(const char *key)
{
    return Bundle::main().objectForInfoDictionaryKey(QString::fromLatin1(key)).toString();
}

// An empty or malformed address is dropped silently, so a link button whose address the bundle
// doesn't name does nothing.
void openLink(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (url.isValid() && !url.isEmpty())
        openWebAddress(url);
}

}  // namespace

VXAboutBoxController *VXAboutBoxController::sharedAboutBox()
{
    if (!theAboutBox)
        theAboutBox = new VXAboutBoxController;
    return theAboutBox;
}

VXAboutBoxController::VXAboutBoxController(QObject *parent)
    : VXWindowController(parent)
{
}

QString VXAboutBoxController::appName() const
{
    QString name = VXSystemInfo::bundleName();
    name.remove(QLatin1Char(' '));
    return orDefault(m_appName, name);
}

QString VXAboutBoxController::companyLink() const
{
    return orDefault(m_companyLink, makerEntry("QVXCompanyLink"));
}

// Without a company address the default stays empty; "/" and the app name alone would pass
// openLink's test as a relative address.
QString VXAboutBoxController::appLink() const
{
    const QString company = companyLink();
    return orDefault(m_appLink, company.isEmpty() ? QString() : company + QLatin1Char('/') + appName());
}

QString VXAboutBoxController::facebookLink() const
{
    return orDefault(m_facebookLink, makerEntry("QVXFacebookLink"));
}

QString VXAboutBoxController::twitterLink() const
{
    return orDefault(m_twitterLink, makerEntry("QVXTwitterLink"));
}

QString VXAboutBoxController::bugMail() const
{
    return orDefault(m_bugMail, makerEntry("QVXBugMail"));
}

QString VXAboutBoxController::requestMail() const
{
    return orDefault(m_requestMail, makerEntry("QVXRequestMail"));
}

QString VXAboutBoxController::bugSubject() const
{
    return orDefault(m_bugSubject, QStringLiteral("%1 had a hick up").arg(appName()));
}

QString VXAboutBoxController::bugBody() const
{
    return orDefault(m_bugBody, QStringLiteral("We are constantly improving our products, please help us make this app "
                                               "even better:\n\nSteps to reach the bug:\n\nReaction the app shows:\n\n"
                                               "Reaction I expected:\n"));
}

QString VXAboutBoxController::requestSubject() const
{
    return orDefault(m_requestSubject, QStringLiteral("%1: Feature Request").arg(appName()));
}

QString VXAboutBoxController::requestBody() const
{
    return orDefault(m_requestBody, QStringLiteral("I wish %1 could:\n\n").arg(appName()));
}

void VXAboutBoxController::openQVXWebsite()
{
    openLink(companyLink());
}

void VXAboutBoxController::openAppWebsite()
{
    openLink(appLink());
}

void VXAboutBoxController::openFacebook()
{
    openLink(facebookLink());
}

void VXAboutBoxController::openTwitter()
{
    openLink(twitterLink());
}

void VXAboutBoxController::sendBugreport()
{
    VXSystemInfo::sendFeedbackTo(bugMail(), bugSubject(), bugBody());
}

// Kept apart from the sending, so the finished address can be had without opening the mail
// program.
QUrl VXAboutBoxController::featureRequestUrl() const
{
    return VXSystemInfo::mailUrl(requestMail(), requestSubject(), requestBody());
}

void VXAboutBoxController::sendFeatureRequest()
{
    QDesktopServices::openUrl(featureRequestUrl());
}

// The names must be registered before the base class loads the interface, which looks its classes
// up by name.
void VXAboutBoxController::loadWindow()
{
    registerHelpInterfaceClasses();
    VXWindowController::loadWindow();
}

void VXAboutBoxController::windowDidLoad()
{
    QWidget *about = window();
    about->setAttribute(Qt::WA_TranslucentBackground);
    m_textView = outlet<platform::controls::TextView>(QStringLiteral("textView"));
    m_versionTF = outlet<QLabel>(QStringLiteral("versionTF"));
    if (m_textView) {
        // The text view is the mask's parent, so the mask goes with it and m_fadeMask turns null.
        m_fadeMask = new VXEdgeFadeMask(fadeHeight, fadeHeight, m_textView);
        // The first size is set by hand, because the event filter, installed below, reports later
        // resizes only.
        m_fadeMask->setSize(m_textView->size());
        m_textView->setGraphicsEffect(m_fadeMask);
        m_textView->installEventFilter(this);
        // If the file is missing or can't be opened, the text view keeps what the interface gave
        // it.
        if (const auto path = Bundle::main().pathForResource(QStringLiteral("AboutBoxText"), QStringLiteral("html"))) {
            QFile file(*path);
            if (file.open(QIODevice::ReadOnly))
                m_textView->setRichText(QString::fromUtf8(file.readAll()));
        }
    }
    about->installEventFilter(this);
    new platform::controls::CloseKeys(about, [this] { close(); }, {QKeySequence(Qt::CTRL | Qt::Key_W)});
    if (m_versionTF)
        m_versionTF->setText(VXSystemInfo::appVersion());
    if (auto *name = outlet<QLabel>(QStringLiteral("nameTF")))
        name->setText(VXSystemInfo::bundleName());
    // The names are those of the interface's outlets. The same six appear in eventFilter's rows,
    // so a new button has to be added in both places.
    const std::pair<const char *, void (VXAboutBoxController::*)()> actions[] = {
        {"websiteButton", &VXAboutBoxController::openQVXWebsite},
        {"appWebsiteButton", &VXAboutBoxController::openAppWebsite},
        {"facebookButton", &VXAboutBoxController::openFacebook},
        {"twitterButton", &VXAboutBoxController::openTwitter},
        {"bugButton", &VXAboutBoxController::sendBugreport},
        {"requestButton", &VXAboutBoxController::sendFeatureRequest},
    };
    for (const auto &[name, action] : actions) {
        // A button the interface lacks is skipped.
        if (auto *button = outlet<QPushButton>(QString::fromLatin1(name)))
            connect(button, &QPushButton::clicked, this, action);
    }
}

// The text and the backdrop follow the window; the fade bands keep their height as the text's
// frame changes.
bool VXAboutBoxController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == m_textView && m_fadeMask) {
            m_fadeMask->setSize(m_textView->size());
        } else if (watched == window()) {
            const QSize size = window()->size();
            if (auto *background = outlet<QWidget>(QStringLiteral("background")))
                background->setGeometry(QRect(QPoint(0, 0), size));
            if (m_textView) {
                // A window of 500 by 400 gives a text 440 wide and 400 - 92 - 118 = 190 high,
                // ending at 282; the button rows then start at 300 and 340.
                m_textView->setGeometry(textMargin, textTop, size.width() - 2 * textMargin,
                                        size.height() - textTop - textBottomMargin);
                // Done here as well, since Qt holds back the resize event of a hidden widget until
                // it is shown.
                if (m_fadeMask)
                    m_fadeMask->setSize(m_textView->size());
            }
            // Two rows of buttons along the bottom edge.
            const char *const rows[2][3] = {{"websiteButton", "appWebsiteButton", "facebookButton"},
                                            {"twitterButton", "bugButton", "requestButton"}};
            for (int row = 0; row < 2; ++row) {
                for (const char *name : rows[row]) {
                    // Only the height follows the window; each button keeps the horizontal place
                    // it already has.
                    if (auto *button = outlet<QWidget>(QString::fromLatin1(name)))
                        button->move(button->x(), size.height() - firstButtonRowFromBottom + row * buttonRowStep);
                }
            }
        }
    }
    // Resizes are observed, not consumed: the base class sees every event and decides whether it
    // goes on.
    return VXWindowController::eventFilter(watched, event);
}

// The next showing loads the window and its text afresh.
void VXAboutBoxController::windowDidClose()
{
    // The base class handles the closing first, while the window is still loaded.
    VXWindowController::windowDidClose();
    unloadWindow();
}
