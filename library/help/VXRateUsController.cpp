/*
 * Decides at program start whether to ask for a rating, shows the note and stores the answer.
 * verifyRateUs checks and counts in the user defaults, then hands the address to the shared
 * controller, whose showDelayed tries again until a window can carry the note. buttonPressed turns
 * the chosen button into stored values, and these are what the next verifyRateUs goes by.
 */
#include "library/help/VXRateUsController.h"

#include "library/foundation/VXSystemInfo.h"
#include "library/foundation/WebAddress.h"
#include "platform/controls/HeldModifiers.h"
#include "platform/controls/TextView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

using platform::foundation::Bundle;
using platform::foundation::UserDefaults;

bool VXRateUsVerified = false;

namespace {

QPointer<VXRateUsController> sharedRateUs;

QString noteString(const QString &key)
{
    return Bundle::main().localizedString(key, QString(), QStringLiteral("QVX-Localizable"));
}

UserDefaults &rateDefaults()
{
    // Registering on each access means no caller can read the settings before their starting
    // values are known.
    UserDefaults &defaults = UserDefaults::standard();
    defaults.registerDefaults({{VXRateUsController::neverAskKey(), false}, {VXRateUsController::timesStartedKey(), 0}});
    return defaults;
}

// A sheet or any other window-modal dialog open on the window.
bool showsSheet(const QWidget *window)
{
    // The search goes through all descendants, so a dialog nested deeper counts too; hidden and
    // non-modal dialogs do not.
    const QList<QDialog *> dialogs = window->findChildren<QDialog *>();
    return std::any_of(dialogs.begin(), dialogs.end(),
                       [](const QDialog *dialog) { return dialog->isVisible() && dialog->isModal(); });
}

}  // namespace

QString VXRateUsController::neverAskKey()
{
    return QStringLiteral("rate.neverAsk");
}

QString VXRateUsController::timesStartedKey()
{
    return QStringLiteral("rate.timesStarted");
}

QString VXRateUsController::ratedVersionKey()
{
    return QStringLiteral("rate.ratedVersion");
}

VXRateUsController *VXRateUsController::sharedController()
{
    if (!sharedRateUs)
        sharedRateUs = new VXRateUsController;
    return sharedRateUs;
}

VXRateUsController::VXRateUsController(QObject *parent)
    : VXNoteController(parent)
{
}

void VXRateUsController::verifyRateUs(const QUrl &storeUrl)
{
    // Set before the early returns, so it tells that the check ran, not that the note was shown.
    VXRateUsVerified = true;
    UserDefaults &defaults = rateDefaults();
    const bool forced = platform::controls::HeldModifiers::current().testFlag(Qt::AltModifier);
    if (forced) {
        // Both stored answers are cleared first, so that the check of the rated version below lets
        // a forced call through.
        defaults.setBool(false, neverAskKey());
        defaults.setObject(QString(), ratedVersionKey());
    } else if (defaults.boolForKey(neverAskKey())) {
        return;
    }
    // Returns ahead of the counting, so starts after a stored rating no longer raise the number.
    if (!defaults.stringForKey(ratedVersionKey()).isEmpty())
        return;
    // Holds the number before this start. The first four starts read 0 to 3 and return below; the
    // fifth reads 4 and goes on to the note.
    const qint64 started = defaults.integerForKey(timesStartedKey());
    defaults.setInteger(started + 1, timesStartedKey());
    if (started < startsBeforeAsking && !forced)
        return;
    VXRateUsController *controller = sharedController();
    controller->setAppURL(storeUrl);
    controller->showDelayed();
}

void VXRateUsController::userDidRate()
{
    rateDefaults().setObject(VXSystemInfo::appVersion(), ratedVersionKey());
}

QString VXRateUsController::appName() const
{
    return m_appName.isEmpty() ? VXSystemInfo::bundleName() : m_appName;
}

void VXRateUsController::showDelayed()
{
    QWidget *key = QApplication::activeWindow();
    // There is no active window while another program is in front, and one that already shows a
    // sheet cannot take the note; both cases lead to the timer.
    if (key && window() && !showsSheet(key)) {
        attachToWindow(key, anchorFraction);
        return;
    }
    // The one-shot timer calls this method again, so the tries go on without a limit until a
    // window fits. The weak pointer covers a controller destroyed while waiting.
    QPointer<VXRateUsController> self(this);
    platform::foundation::Timer::schedule(retryInterval, false, [self](platform::foundation::Timer &) {
        if (self)
            self->showDelayed();
    }, this);
}

void VXRateUsController::openAppStore()
{
    UserDefaults &defaults = rateDefaults();
    // Recorded before the address is opened and whatever its state: an empty or invalid one skips
    // only the opening, and the rating still counts as given.
    defaults.setObject(VXSystemInfo::appVersion(), ratedVersionKey());
    if (m_appURL.isValid() && !m_appURL.isEmpty())
        openWebAddress(m_appURL);
    defaults.setBool(false, neverAskKey());
}

void VXRateUsController::buttonPressed(QAbstractButton *button)
{
    UserDefaults &defaults = rateDefaults();
    // A note closed without one of its buttons (or before they loaded) stores no answer.
    if (!button) {
    } else if (button == otherButton()) {
        // Either of these two values is enough to end a later verifyRateUs early.
        defaults.setBool(true, neverAskKey());
        defaults.setObject(VXSystemInfo::appVersion(), ratedVersionKey());
    } else if (button == approveButton()) {
        openAppStore();
    } else if (button == cancelButton()) {
        // Counting begins anew: the next four starts stay quiet and the fifth asks again.
        defaults.setInteger(0, timesStartedKey());
        defaults.setBool(false, neverAskKey());
    }
    // The base class gets every press, null included, but only after the answer is stored.
    VXNoteController::buttonPressed(button);
}

void VXRateUsController::windowDidLoad()
{
    VXNoteController::windowDidLoad();
    if (titleTF())
        titleTF()->setText(noteString(QStringLiteral("Spread the word!")));
    if (cancelButton())
        cancelButton()->setText(noteString(QStringLiteral("Ask Later")));
    if (otherButton())
        otherButton()->setText(noteString(QStringLiteral("Never Ask")));
    if (approveButton())
        approveButton()->setText(noteString(QStringLiteral("Rate Now")));
    // Stays empty when the page is missing or cannot be opened; the note then appears without body
    // text.
    QString body;
    if (const auto path = Bundle::main().pathForResource(QStringLiteral("RateUs"), QStringLiteral("html"))) {
        QFile file(*path);
        if (file.open(QIODevice::ReadOnly))
            body = QString::fromUtf8(file.readAll());
    }
    const QString placeholder = noteString(QStringLiteral("our App"));
    // Searching for an empty text would succeed at position 0 and put the name at the very front,
    // so that case counts as not found. Only the first occurrence is replaced.
    const qsizetype at = placeholder.isEmpty() ? -1 : body.indexOf(placeholder);
    // The name goes into markup: escaped, it shows as the text it is.
    if (at >= 0)
        body.replace(at, placeholder.size(), appName().toHtmlEscaped());
    if (textView()) {
        textView()->clear();
        textView()->setRichText(body);
        textView()->setReadOnly(true);
    }
    // Called last, when the texts that the size depends on are in place.
    adjustWindowSize();
}
