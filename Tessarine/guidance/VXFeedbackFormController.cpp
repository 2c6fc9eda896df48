/*
 * Runs one feedback form: it gathers the text, picture and stars, turns them into a JSON body and
 * passes a ready request to the delegate. The constructors only store texts; viewDidLoad() later
 * copies them into the outlets, so the other methods test an outlet before using it and otherwise
 * use the stored value or do nothing. Capturing pairs a sheet with a repeating timer:
 * captureWindow() starts both, verifyForScreenhot() looks for a window to take, and endCapture()
 * ends the sheet and brings the form's window back.
 */
#include "Tessarine/guidance/VXFeedbackFormController.h"

#include "Tessarine/foundation/ClassBundle.h"
#include "Tessarine/foundation/ImageSaving.h"
#include "Tessarine/guidance/GuidanceClasses.h"
#include "Tessarine/guidance/InterfaceOwner.h"
#include "Tessarine/guidance/RatingLinks.h"
#include "Tessarine/guidance/VXFeedbackFormControllerDelegate.h"
#include "Tessarine/views/WindowExtension.h"

#include "platform/appkit/Image.h"
#include "platform/appkit/Sheets.h"
#include "platform/appkit/ValueBinding.h"
#include "platform/appkit/WindowList.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkRequest>

namespace Tessarine {

using platform::foundation::UserDefaults;

namespace {

const QString defaultWelcome = QStringLiteral(
    "We make our Apps for you, so let us know what you think or what you have problems with and we try to "
    "serve you the best way we can.");

// A JSON string literal for the text, quotes and escapes included.
QByteArray jsonString(const QString &text)
{
    // QJsonDocument takes only an array or object at its top, so the text is wrapped in an array
    // and the brackets are cut off again. The text Hi becomes ["Hi"], six bytes, and mid(1, 4)
    // leaves "Hi" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

std::optional<QString> stringEntry(const QVariantMap &dictionary, const QString &key)
{
    const QVariant value = dictionary.value(key);
    // The type is compared, not converted: a number 5 would turn into the text "5" through
    // toString(), but here it counts as absent, just like a missing key, and the caller keeps its
    // default.
    return value.typeId() == QMetaType::QString ? std::optional(value.toString()) : std::nullopt;
}

}  // namespace

std::optional<QUrl> VXFeedbackFormController::requestUrl()
{
    const QString site = UserDefaults::standard().stringForKey(siteAddressDefaultsKey());
    const QUrl url(site);
    // Message, picture and address never travel in the clear.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        platform::foundation::Log::warning(QStringLiteral("Feedback not sent: the site address '") + site +
                                           QStringLiteral("' is no https address"));
        return std::nullopt;
    }
    QUrl request = url;
    // Replaces any path the site address has rather than adding to it; a port or query in the
    // address stays.
    request.setPath(sitePath());
    return request;
}

VXFeedbackFormController::VXFeedbackFormController(QObject *parent)
    : ViewController(QStringLiteral("VXFeedbackFormController"), &kQVXBundle(), parent), m_welcome(defaultWelcome)
{
    registerGuidanceClasses();
}

// The delegated constructor puts the defaults in place first, so an entry that is missing or not a
// text leaves an empty name or message, or the default welcome. The members are written directly
// because no view or tab exists yet to be updated.
VXFeedbackFormController::VXFeedbackFormController(const QVariantMap &formDictionary, QObject *parent)
    : VXFeedbackFormController(parent)
{
    if (const auto name = stringEntry(formDictionary, QStringLiteral("Name")))
        m_name = *name;
    if (const auto message = stringEntry(formDictionary, QStringLiteral("Message")))
        m_message = *message;
    if (const auto welcome = stringEntry(formDictionary, QStringLiteral("Welcome")))
        m_welcome = *welcome;
}

VXFeedbackFormController::~VXFeedbackFormController()
{
    // The timer's closure uses this object, so it must not fire once the object is gone.
    if (m_screenshotTimer)
        m_screenshotTimer->invalidate();
    // viewDidLoad() cut the sheet from its parent, so without a parent widget nobody else deletes
    // it. When it has a parent again, that parent does.
    if (m_screenshotAlert && !m_screenshotAlert->parentWidget())
        delete m_screenshotAlert;
}

void VXFeedbackFormController::setName(const QString &name)
{
    // An unchanged name emits nothing, so bound observers such as the tab's label are not woken
    // for nothing.
    if (name == m_name)
        return;
    m_name = name;
    if (m_sendButton)
        m_sendButton->setTitle(sendButtonName());
    emit nameChanged(name);
}

QString VXFeedbackFormController::message() const
{
    return m_messageTextView ? m_messageTextView->string() : m_message;
}

bool VXFeedbackFormController::hasTypedMessage() const
{
    // Surrounding white space is ignored: with the form's text "Hello", a view holding "Hello "
    // counts as untouched. An emptied view counts as untyped too, and so does a form whose view is
    // not loaded, since message() then returns the stored text itself.
    const QString typed = message().trimmed();
    return !typed.isEmpty() && typed != m_message.trimmed();
}

void VXFeedbackFormController::discardTypedMessage()
{
    if (m_messageTextView)
        m_messageTextView->setString(m_message);
}

void VXFeedbackFormController::setMessage(const std::optional<QString> &message)
{
    if (!message)
        return;
    // The stored text is also what hasTypedMessage() compares with and discardTypedMessage()
    // restores, so setting it makes the new text the form's own and overwrites anything typed.
    m_message = *message;
    if (m_messageTextView)
        m_messageTextView->setString(*message);
}

platform::controls::TabViewItem *VXFeedbackFormController::tabViewItem()
{
    // The guarded pointer turns null if the item is deleted, and the next call then makes and
    // binds a new one.
    if (!m_tabViewItem) {
        m_tabViewItem = platform::controls::TabViewItem::withViewController(this);
        platform::appkit::ValueBinding::bindToModel(m_tabViewItem, "label", this, "name");
    }
    return m_tabViewItem;
}

void VXFeedbackFormController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_sendButton = outlet<platform::controls::Button>(QStringLiteral("sendButton"));
    m_messageTextView = outlet<platform::controls::TextView>(QStringLiteral("messageTextView"));
    m_includeEmailButton = outlet<platform::controls::Button>(QStringLiteral("includeEmailButton"));
    m_eMailTextField = outlet<platform::controls::TextField>(QStringLiteral("eMailTextField"));
    m_imageDropView = outlet<VXImageDropView>(QStringLiteral("imageDropView"));
    m_ratingTextField = outlet<platform::controls::TextField>(QStringLiteral("ratingTextField"));
    m_ratingButton = outlet<platform::controls::Button>(QStringLiteral("ratingButton"));
    m_ratingView = outlet<VXRatingView>(QStringLiteral("ratingView"));
    // Every change of stars goes through setRating().
    if (m_ratingView)
        platform::appkit::ValueBinding::bindToModel(this, "rating", m_ratingView, "rating");
    // The popover's content and the capture sheet are parts of the file that are not shown in
    // the form itself.
    if (auto *content = outlet<QWidget>(QStringLiteral("ratingPopoverContent"))) {
        content->setParent(nullptr);
        auto *popoverContent = new platform::controls::ViewController(this);
        popoverContent->setView(content);
        m_ratingPopover = new platform::controls::Popover(this);
        m_ratingPopover->setContentViewController(popoverContent);
    }
    if (auto *alert = outlet<QWidget>(QStringLiteral("screenshotAlert"))) {
        // Detached from the form, the sheet has no owner until it is shown; the destructor takes
        // care of it.
        alert->setParent(nullptr);
        m_screenshotAlert = alert;
    }
    if (m_includeEmailButton) {
        // The stored choice sets the button, then each click copies the button's state back, so
        // requestBody() can read the flag without asking the view.
        m_includeEmailButton->setState(m_includeEmail ? platform::controls::Button::State::On
                                                      : platform::controls::Button::State::Off);
        connect(m_includeEmailButton, &platform::controls::Button::clicked, this, [this] {
            m_includeEmail = m_includeEmailButton->state() == platform::controls::Button::State::On;
        });
    }
    targetActionsAtOwner(view(), this);
    // The sheet is no longer inside view(), so its controls need a pass of their own.
    targetActionsAtOwner(m_screenshotAlert, this);
    if (auto *welcomeLabel = outlet<platform::controls::TextField>(QStringLiteral("welcomeLabel")))
        welcomeLabel->setStringValue(m_welcome);
    if (m_sendButton)
        m_sendButton->setTitle(sendButtonName());

    if (m_ratingTextField)
        m_ratingTextField->setStringValue(QStringLiteral("Wow! Thank you so much!\nWould you mind doing the same on App Store?"));
    if (const auto &link = kVXLinkStringAppStoreRating()) {
        // A link that fails strict parsing or lacks a scheme is treated as no link, which leaves
        // updateRatingButton() and rateUs() without effect.
        const QUrl url(*link, QUrl::StrictMode);
        m_ratingLink = url.isValid() && !url.scheme().isEmpty() ? std::optional(url) : std::nullopt;
    }
    if (m_messageTextView)
        m_messageTextView->setString(m_message);
}

int VXFeedbackFormController::ratingFromView() const
{
    // Limits what is sent to the range 0 to 5: 7 becomes 5 and -1 becomes 0. Without a rating view
    // the answer is 0.
    return m_ratingView ? int(std::clamp<qint64>(m_ratingView->rating(), 0, 5)) : 0;
}

void VXFeedbackFormController::setRating(int rating)
{
    // Compared before the member is overwritten. The button is refreshed even for an equal rating,
    // while the signal goes out only on a change and after the button is up to date.
    const bool changed = rating != m_rating;
    m_rating = rating;
    updateRatingButton();
    if (changed)
        emit ratingChanged(rating);
}

void VXFeedbackFormController::updateRatingButton()
{
    if (!m_ratingButton || !m_ratingLink)
        return;
    // Four stars are not enough: anything but exactly 5 disables and hides the button and closes
    // the popover. The button is unhidden before the popover opens because the popover is anchored
    // to it.
    const bool fiveStars = m_rating == 5;
    m_ratingButton->setEnabled(fiveStars);
    m_ratingButton->setHidden(!fiveStars);
    if (!m_ratingPopover)
        return;
    if (fiveStars)
        m_ratingPopover->show(m_ratingButton->rect(), m_ratingButton, platform::controls::Popover::Edge::Bottom);
    else
        m_ratingPopover->close();
}

QImage VXFeedbackFormController::image() const
{
    return m_imageDropView && m_imageDropView->image() ? m_imageDropView->image()->cgImage() : QImage();
}

void VXFeedbackFormController::setImage(const QImage &image)
{
    // A null image empties the well, which captureClipboard() and verifyForScreenhot() make use
    // of.
    if (m_imageDropView)
        m_imageDropView->setImage(image.isNull() ? std::nullopt : std::optional(platform::appkit::Image::fromBitmap(image)));
}

QByteArray VXFeedbackFormController::requestBody() const
{
    // A list of pairs keeps the order of insertion, whereas QJsonObject would sort the keys.
    QList<std::pair<QString, QString>> fields{{QStringLiteral("Title"), m_name}};
    const QVariant email = UserDefaults::standard().objectForKey(emailDefaultsKey());
    // The address goes only with the user's consent.
    if (m_includeEmail && email.typeId() == QMetaType::QString)
        fields.append({QStringLiteral("eMail"), email.toString()});
    fields.append({QStringLiteral("Message"), message()});
    const QImage picture = image();
    if (!picture.isNull()) {
        // Picture and extension go together or not at all; if encoding fails, the other fields are
        // still sent.
        if (const auto encoded = saveDataAndExtension(platform::appkit::Image::fromBitmap(picture))) {
            // JSON text cannot carry raw bytes, hence Base64, whose plain ASCII passes through
            // fromLatin1() unchanged.
            fields.append({QStringLiteral("Image"), QString::fromLatin1(encoded->first.toBase64())});
            fields.append({QStringLiteral("Extension"), encoded->second});
        }
    }
    if (m_ratingView)
        fields.append({QStringLiteral("Rating"), QString::number(ratingFromView())});

    QByteArray body = "{";
    for (const auto &[key, value] : fields) {
        // Only the opening brace is there before the first field, so the size is 1 and no comma is
        // written. Title "Bug" and Message "Hi" give {"Title":"Bug","Message":"Hi"}.
        if (body.size() > 1)
            body += ',';
        body += jsonString(key) + ':' + jsonString(value);
    }
    return body + '}';
}

void VXFeedbackFormController::send()
{
    // Checked before requestBody() runs, so no picture is encoded for a request that cannot go
    // out.
    const auto url = requestUrl();
    if (!url || !m_delegate)
        return;
    QNetworkRequest request(*url);
    // What a form post carries when nothing else is said.
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // The delegate is a plain pointer: it must outlive this form or be reset through
    // setDelegate().
    m_delegate->feedbackForm(this, request, requestBody());
}

void VXFeedbackFormController::sendFeedback(QObject *)
{
    send();
}

void VXFeedbackFormController::rateUs(QObject *)
{
    if (m_ratingLink)
        QDesktopServices::openUrl(*m_ratingLink);
}

void VXFeedbackFormController::captureClipboard(QObject *)
{
    // A clipboard without a picture yields a null image, so this clears the one already in the
    // well.
    setImage(QApplication::clipboard()->image());
}

void VXFeedbackFormController::captureWindow(QObject *)
{
    QWidget *window = isViewLoaded() ? view()->window() : nullptr;
    if (!window || !m_screenshotAlert)
        return;
    // The closure handed to the sheet stops the polling, so endCapture() need not touch the timer
    // itself.
    platform::appkit::Sheets::begin(window, m_screenshotAlert, [this] {
        if (m_screenshotTimer)
            m_screenshotTimer->invalidate();
    });
    // A capture started while another is polling replaces its timer; otherwise two would run and
    // only the newer could still be stopped.
    if (m_screenshotTimer)
        m_screenshotTimer->invalidate();
    m_screenshotTimer = platform::foundation::Timer::schedule(
        0.5, true, [this](platform::foundation::Timer &) { verifyForScreenhot(); }, this);
}

void VXFeedbackFormController::verifyForScreenhot()
{
    QWidget *key = QApplication::activeWindow();
    QWidget *own = isViewLoaded() ? view()->window() : nullptr;
    // Polling goes on while no window of this program is active, for instance when the person is
    // in another program, and while the form's window or the sheet has the focus.
    if (!key || key == own || key == m_screenshotAlert)
        return;
    const auto picture = windowImage(key, true);
    // If the window cannot be pictured, the well is emptied and the capture still ends.
    setImage(picture ? picture->cgImage() : QImage());
    endCapture();
}

void VXFeedbackFormController::cancelCaptureWindow(QObject *)
{
    endCapture();
}

void VXFeedbackFormController::endCapture()
{
    QWidget *window = isViewLoaded() ? view()->window() : nullptr;
    if (!window || !m_screenshotAlert)
        return;
    // The sheet goes first, then the form's window is raised and activated, since after a capture
    // the window just taken is the active one.
    platform::appkit::Sheets::end(window);
    window->raise();
    window->activateWindow();
}

}  // namespace Tessarine
