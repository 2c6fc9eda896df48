#pragma once

#include "Tessarine/views/VXImageDropView.h"
#include "Tessarine/views/VXRatingView.h"

#include "platform/controls/Button.h"
#include "platform/controls/Popover.h"
#include "platform/controls/TabViewItem.h"
#include "platform/controls/TextField.h"
#include "platform/controls/TextView.h"
#include "platform/controls/ViewController.h"
#include "platform/foundation/Timer.h"

#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

class QNetworkRequest;

namespace Tessarine {

class VXFeedbackFormControllerDelegate;

// One tab of the feedback window: a welcome text, the message, a picture (pasted or captured from
// another window of the program), a star rating and the send button. Sending builds the web-form
// request and hands it to the delegate. After five stars, when the host published a store-rating
// link, a button offers that link with a popover asking for a store rating. The picture may also be
// dropped onto its well as an image file.
class VXFeedbackFormController : public platform::controls::ViewController {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(int rating READ rating WRITE setRating NOTIFY ratingChanged)
    Q_PROPERTY(bool includeEmail READ includeEmail WRITE setIncludeEmail)
public:
    // The path on the feedback site's address (the user default "FeedbackSiteAddress", an https
    // address the deployment registers).
    static QString sitePath() { return QStringLiteral("/PHP/inAppFormFeedback.php"); }
    static QString siteAddressDefaultsKey() { return QStringLiteral("FeedbackSiteAddress"); }
    static QString emailDefaultsKey() { return QStringLiteral("FeedbackEmail"); }
    // The address requests go to; none (logged) unless the site is an https address.
    static std::optional<QUrl> requestUrl();

    explicit VXFeedbackFormController(QObject *parent = nullptr);
    // A form of the forms file: its "Name", "Message" and "Welcome" when they are texts.
    explicit VXFeedbackFormController(const QVariantMap &formDictionary, QObject *parent = nullptr);
    ~VXFeedbackFormController() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString sendButtonName() const { return QStringLiteral("Send ") + m_name; }
    // The message view's text once there is one, else the stored text.
    QString message() const;
    // None keeps the text there is.
    void setMessage(const std::optional<QString> &message);
    // Whether the person typed a message of their own: the view holds text other than the form's.
    bool hasTypedMessage() const;
    // Puts the form's own text back in place of what was typed.
    void discardTypedMessage();
    bool includeEmail() const { return m_includeEmail; }
    void setIncludeEmail(bool include) { m_includeEmail = include; }
    QString welcome() const { return m_welcome; }
    void setWelcome(const QString &welcome) { m_welcome = welcome; }
    VXFeedbackFormControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(VXFeedbackFormControllerDelegate *delegate) { m_delegate = delegate; }
    std::optional<QUrl> ratingLink() const { return m_ratingLink; }

    int rating() const { return m_rating; }
    // Also shows or hides the rate button and its popover.
    void setRating(int rating);
    QImage image() const;
    void setImage(const QImage &image);

    // Made once, its label following the form's name.
    platform::controls::TabViewItem *tabViewItem();

    platform::controls::Button *sendButton() const { return m_sendButton; }
    platform::controls::TextView *messageTextView() const { return m_messageTextView; }
    platform::controls::Button *ratingButton() const { return m_ratingButton; }
    platform::controls::Popover *ratingPopover() const { return m_ratingPopover; }
    VXRatingView *ratingView() const { return m_ratingView; }
    VXImageDropView *imageDropView() const { return m_imageDropView; }
    QWidget *screenshotAlert() const { return m_screenshotAlert; }
    bool isCapturing() const { return m_screenshotTimer && m_screenshotTimer->isValid(); }

    // The body of the request in its key order (Title, eMail, Message, Image, Extension, Rating).
    QByteArray requestBody() const;
    // Builds the request and hands it to the delegate; nothing without an https site.
    void send();

public slots:
    void sendFeedback(QObject *sender = nullptr);
    void rateUs(QObject *sender = nullptr);
    void captureClipboard(QObject *sender = nullptr);
    void captureWindow(QObject *sender = nullptr);
    void cancelCaptureWindow(QObject *sender = nullptr);
    // One tick of the capture: another window of the program that became key is taken.
    void verifyForScreenhot();

signals:
    void nameChanged(const QString &name);
    void ratingChanged(int rating);

protected:
    void viewDidLoad() override;

private:
    int ratingFromView() const;
    void updateRatingButton();
    void endCapture();

    QString m_name;
    QString m_message;
    bool m_includeEmail = true;
    QString m_welcome;
    VXFeedbackFormControllerDelegate *m_delegate = nullptr;
    QPointer<platform::controls::TabViewItem> m_tabViewItem;
    std::optional<QUrl> m_ratingLink;
    int m_rating = 0;
    QPointer<platform::controls::Button> m_sendButton;
    QPointer<platform::controls::TextView> m_messageTextView;
    QPointer<platform::controls::Button> m_includeEmailButton;
    QPointer<platform::controls::TextField> m_eMailTextField;
    QPointer<VXImageDropView> m_imageDropView;
    QPointer<VXRatingView> m_ratingView;
    QPointer<platform::controls::TextField> m_ratingTextField;
    QPointer<platform::controls::Button> m_ratingButton;
    QPointer<platform::controls::Popover> m_ratingPopover;
    QPointer<QWidget> m_screenshotAlert;
    std::shared_ptr<platform::foundation::Timer> m_screenshotTimer;
};

}  // namespace Tessarine
