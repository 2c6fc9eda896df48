#include "Tessarine/guidance/VXFeedbackController.h"

#include "Tessarine/foundation/ClassBundle.h"
#include "Tessarine/foundation/LocalizedText.h"
#include "Tessarine/guidance/GuidanceClasses.h"
#include "Tessarine/guidance/InterfaceOwner.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/Image.h"
#include "platform/appkit/Sheets.h"
#include "platform/controls/CloseKeys.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QNetworkReply>

#include <algorithm>

namespace Tessarine {

using platform::foundation::Bundle;

namespace {

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

}  // namespace

VXFeedbackController::VXFeedbackController(QObject *parent)
    : WindowController(QStringLiteral("VXFeedbackController"), &kQVXBundle(), parent)
{
    registerGuidanceClasses();
    m_replyTimer.setSingleShot(true);
    m_replyTimer.setInterval(std::chrono::minutes(1));
    connect(&m_replyTimer, &QTimer::timeout, this, &VXFeedbackController::failSending);
}

VXFeedbackController::~VXFeedbackController()
{
    releaseConnection();
    if (m_informationSheet && !m_informationSheet->parentWidget())
        delete m_informationSheet;
}

QString VXFeedbackController::title() const
{
    if (m_title)
        return *m_title;
    const QVariant bundleName = Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleName"));
    return bundleName.typeId() == QMetaType::QString ? bundleName.toString() : QApplication::applicationName();
}

void VXFeedbackController::showFeedbackWindow(QObject *)
{
    showWindow();
    // The window opens ready for the message: what the person types goes there.
    if (VXFeedbackFormController *form = shownForm(); form && form->messageTextView())
        form->messageTextView()->setFocus(Qt::OtherFocusReason);
}

VXFeedbackFormController *VXFeedbackController::shownForm() const
{
    if (m_formControllers.empty())
        return nullptr;
    const platform::controls::TabViewItem *shown = m_tabView ? m_tabView->selectedItem() : nullptr;
    for (VXFeedbackFormController *form : m_formControllers)
        if (shown && form->tabViewItem() == shown)
            return form;
    return m_formControllers.front();
}

bool VXFeedbackController::mayDiscardTypedText()
{
    // A message sent, or under way, is no longer the window's to lose.
    if (m_state == VXFeedbackState::done || isSending())
        return true;
    const bool typed = std::any_of(m_formControllers.begin(), m_formControllers.end(),
                                   [](const VXFeedbackFormController *form) { return form->hasTypedMessage(); });
    if (!typed)
        return true;
    platform::appkit::Alert alert(window());
    alert.setMessageText(localized<VXFeedbackController>(QStringLiteral("Discard your feedback?")));
    alert.setInformativeText(localized<VXFeedbackController>(QStringLiteral("Feedback-Discard")));
    // Return and Escape keep the text: only a deliberate choice throws it away.
    QPushButton *keep = alert.addButton(localized<VXFeedbackController>(QStringLiteral("Keep Writing")));
    alert.addButton(localized<VXFeedbackController>(QStringLiteral("Discard")));
    alert.setCancelButton(keep);
    if (alert.runModal() != platform::appkit::Alert::firstButton + 1)
        return false;
    for (VXFeedbackFormController *form : m_formControllers)
        form->discardTypedMessage();
    return true;
}

bool VXFeedbackController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::Close && !mayDiscardTypedText()) {
        event->ignore();
        return true;
    }
    return WindowController::eventFilter(watched, event);
}

void VXFeedbackController::windowDidLoad()
{
    WindowController::windowDidLoad();
    window()->installEventFilter(this);
    // Put away from the keyboard as the program's other windows without a menu bar are.
    new platform::controls::CloseKeys(window(), [this] { close(); }, {QKeySequence(Qt::CTRL | Qt::Key_W)});
    m_tabView = outlet<platform::controls::TabView>(QStringLiteral("tabView"));
    if (auto *sheet = outlet<QWidget>(QStringLiteral("informationSheet"))) {
        // A window of its own, shown as a sheet while sending.
        sheet->setParent(nullptr);
        m_informationSheet = sheet;
        m_informationTextField = sheet->findChild<platform::controls::TextField *>(QStringLiteral("informationTextField"));
        m_cancelDoneButton = sheet->findChild<platform::controls::Button *>(QStringLiteral("cancelDoneButton"));
        targetActionsAtOwner(sheet, this);
    }
    targetActionsAtOwner(window(), this);
    if (!m_formControllers.empty()) {
        showForms();
    } else {
        const QString formsFile = QStringLiteral("VXFeedbackController");
        auto path = Bundle::framework().pathForResource(formsFile, QStringLiteral("plist"));
        if (!path)
            path = Bundle::main().pathForResource(formsFile, QStringLiteral("plist"));
        if (path)
            loadForms(*path);
    }
    showHeader();
    updateStateDisplay();
}

void VXFeedbackController::showHeader()
{
    auto *headerImageView = outlet<QLabel>(QStringLiteral("headerImageView"));
    auto *headerView = outlet<QWidget>(QStringLiteral("headerView"));
    // A deployment's own header picture replaces icon and title.
    if (const auto header = platform::appkit::Image::named(QStringLiteral("FeadbackHeaderImage"), Bundle::main())) {
        if (headerImageView) {
            headerImageView->setFixedSize(header->size().toSize());
            headerImageView->setPixmap(QPixmap::fromImage(header->cgImage(2)));
            headerImageView->show();
        }
        if (headerView)
            headerView->hide();
        return;
    }
    if (headerImageView)
        headerImageView->hide();
    if (auto *icon = outlet<QLabel>(QStringLiteral("iconView"))) {
        const QIcon appIcon = QApplication::windowIcon();
        icon->setPixmap(appIcon.pixmap(48, 48));
    }
    if (auto *titleField = outlet<platform::controls::TextField>(QStringLiteral("titleTextField")))
        titleField->setStringValue(title());
    if (headerView)
        headerView->show();
}

void VXFeedbackController::loadForms(const QString &path)
{
    for (VXFeedbackFormController *form : m_formControllers)
        form->deleteLater();
    m_formControllers.clear();
    const auto list = platform::foundation::PropertyList::readFile(path);
    if (list && list->typeId() == QMetaType::QVariantList) {
        for (const QVariant &entry : list->toList()) {
            if (entry.typeId() != QMetaType::QVariantMap)
                continue;
            auto *form = new VXFeedbackFormController(entry.toMap(), this);
            form->setDelegate(this);
            m_formControllers.push_back(form);
        }
    }
    showForms();
}

void VXFeedbackController::showForms()
{
    if (!m_tabView)
        return;
    m_tabView->removeAllItems();
    for (VXFeedbackFormController *form : m_formControllers)
        m_tabView->addItem(form->tabViewItem());
}

void VXFeedbackController::feedbackForm(VXFeedbackFormController *, const QNetworkRequest &shouldSend,
                                        const QByteArray &body)
{
    startSending(shouldSend, body);
}

void VXFeedbackController::startSending(const QNetworkRequest &request, const QByteArray &body)
{
    releaseConnection();
    m_state = VXFeedbackState::sending;
    updateStateDisplay();
    QNetworkReply *reply = m_network.post(request, body);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishSending(reply); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply == m_reply && reply->bytesAvailable() > longestReply)
            failSending();
    });
    m_replyTimer.start();
    if (m_informationSheet && isWindowLoaded())
        platform::appkit::Sheets::begin(window(), m_informationSheet);
}

void VXFeedbackController::finishSending(QNetworkReply *reply)
{
    if (reply != m_reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // One byte more than the longest answer tells a longer one, which is not read on.
    const QByteArray text = reply->read(longestReply + 1);
    // A page that says "sent" under an error status did not take the feedback.
    const bool confirmed = status >= 200 && status < 300 && isAscii(text) && text.contains("sent");
    if (!confirmed || text.size() > longestReply) {
        failSending();
        return;
    }
    m_state = VXFeedbackState::done;
    releaseConnection();
    updateStateDisplay();
}

void VXFeedbackController::failSending()
{
    m_state = VXFeedbackState::failed;
    releaseConnection();
    updateStateDisplay();
}

void VXFeedbackController::releaseConnection()
{
    m_replyTimer.stop();
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void VXFeedbackController::updateStateDisplay()
{
    struct Texts {
        const char *information;
        const char *button;
    };
    const Texts texts = m_state == VXFeedbackState::sending  ? Texts{"Feedback-Sending", "Cancel"}
                        : m_state == VXFeedbackState::failed ? Texts{"Feedback-Failed", "OK :-("}
                                                             : Texts{"Feedback-Arrived", "Close"};
    if (m_informationTextField)
        m_informationTextField->setStringValue(localized<VXFeedbackController>(QString::fromLatin1(texts.information)));
    if (m_cancelDoneButton)
        m_cancelDoneButton->setTitle(localized<VXFeedbackController>(QString::fromLatin1(texts.button)));
}

void VXFeedbackController::cancelDoneWith_sender(QObject *)
{
    if (m_informationSheet && isWindowLoaded())
        platform::appkit::Sheets::end(window());
    if (m_state == VXFeedbackState::done) {
        close();
    } else if (m_state == VXFeedbackState::sending) {
        releaseConnection();
        m_state = VXFeedbackState::none;
        updateStateDisplay();
    }
    releaseConnection();
}

}  // namespace Tessarine
