#pragma once

#include "Tessarine/guidance/VXFeedbackFormController.h"
#include "Tessarine/guidance/VXFeedbackFormControllerDelegate.h"
#include "Tessarine/guidance/VXFeedbackState.h"

#include "platform/controls/Button.h"
#include "platform/controls/TabView.h"
#include "platform/controls/TextField.h"
#include "platform/controls/WindowController.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <optional>
#include <vector>

#include <QNetworkReply>

namespace Tessarine {

// The feedback window: a header, one tab per form of the forms file "VXFeedbackController.plist",
// and a sheet telling how sending goes. A form's request is posted here; the reply confirms the
// feedback when its status is a success and its text says "sent". A site that does not answer
// within the reply time-out, or answers with more than a short page, has not taken the feedback.
class VXFeedbackController : public platform::controls::WindowController, public VXFeedbackFormControllerDelegate {
    Q_OBJECT
public:
    explicit VXFeedbackController(QObject *parent = nullptr);
    ~VXFeedbackController() override;

    // The explicit title, else the program's "CFBundleName", else the application's name.
    QString title() const;
    void setTitle(const QString &title) { m_title = title; }
    VXFeedbackState state() const { return m_state; }
    const std::vector<VXFeedbackFormController *> &formControllers() const { return m_formControllers; }
    // The window, loaded first when it is not yet.
    QWidget *formWindow() { return window(); }

    platform::controls::TabView *tabView() const { return m_tabView; }
    QWidget *informationSheet() const { return m_informationSheet; }
    platform::controls::TextField *informationTextField() const { return m_informationTextField; }
    platform::controls::Button *cancelDoneButton() const { return m_cancelDoneButton; }
    bool isSending() const { return !m_reply.isNull(); }
    // How long a sent feedback waits for the site's whole answer; a minute unless set.
    std::chrono::milliseconds replyTimeout() const { return m_replyTimer.intervalAsDuration(); }
    void setReplyTimeout(std::chrono::milliseconds timeout) { m_replyTimer.setInterval(timeout); }
    // The longest answer read; a longer one fails the sending.
    static constexpr qint64 longestReply = 64 * 1024;

    // Replaces the forms with those of the property list and rebuilds the tabs.
    void loadForms(const QString &path);
    void showForms();

    void feedbackForm(VXFeedbackFormController *form, const QNetworkRequest &shouldSend,
                      const QByteArray &body) override;

public slots:
    void showFeedbackWindow(QObject *sender = nullptr);
    // The sheet's button: closes after a confirmed send, cancels one under way.
    void cancelDoneWith_sender(QObject *sender = nullptr);

protected:
    void windowDidLoad() override;
    // A window closed (by Escape, Ctrl+W or its title bar) while a form holds typed text, not
    // sent, asks first whether to discard it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The form whose tab shows, else the first.
    VXFeedbackFormController *shownForm() const;
    // Whether the typed message may go: none was typed, or the person chose to discard it.
    bool mayDiscardTypedText();
    void startSending(const QNetworkRequest &request, const QByteArray &body);
    void finishSending(QNetworkReply *reply);
    void failSending();
    void releaseConnection();
    void updateStateDisplay();
    void showHeader();

    QPointer<platform::controls::TabView> m_tabView;
    std::vector<VXFeedbackFormController *> m_formControllers;
    std::optional<QString> m_title;
    VXFeedbackState m_state = VXFeedbackState::none;
    QPointer<QWidget> m_informationSheet;
    QPointer<platform::controls::TextField> m_informationTextField;
    QPointer<platform::controls::Button> m_cancelDoneButton;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_replyTimer;
};

}  // namespace Tessarine
