#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// An alert as a value, handed to the presenter: a sheet on window when there is one (the caller
// goes on at once), else a modal alert (the caller waits until it is closed).
struct VXAlertRequest {
    QString messageText;
    QString informativeText;
    QStringList buttonTitles;
    QPointer<QWidget> window;
    // Shown between the texts and the buttons; the caller keeps it and reads it afterwards.
    QPointer<QWidget> accessoryView;
    // Told the index of the button that closed the alert, 0 for the first. A presenter answers a
    // modal alert before it returns; one that never answers leaves the alert without a choice.
    std::function<void(int button)> completion;
};

using VXAlertPresenter = std::function<void(const VXAlertRequest &)>;

// Replaces how alerts are shown (by a test, or by the interface layer); an empty presenter
// restores the platform's alert.
void VXSetAlertPresenter(VXAlertPresenter presenter);

// Shows the request through the presenter set, else as the platform's alert: a sheet when the
// request names a window, else modally.
void VXPresentAlert(const VXAlertRequest &request);

// The main bundle's text for the key in the table "Controls"; the key itself when missing.
QString VXLocalizedControlString(const QString &key);

// Shows the localised message with the localised information text (both plain text) and one
// "OK" button, as a sheet on the window of windowForSheetWithView() or, with no window visible,
// modally.
void VXRunAlert(const QString &messageKey, const QString &informationText);
// The same alert over the given window (the window of what the person acted on); none: as above.
void VXRunAlert(const QString &messageKey, const QString &informationText, QWidget *window);

// VXRunAlert() on a later pass of the main thread's event loop, from whatever thread: writers run
// on the document machinery's threads, and alerts belong to the main thread.
void VXPostAlert(const QString &messageKey, const QString &informationText);

// The closing request of the failure alerts: "Please send us a screenshot (Print Screen to " (the
// key that takes one on this desktop) with the support address and " we want hunt this bug.".
// The address is the main bundle's information entry "QVXSupportAddress" when set.
QString VXScreenshotRequest();

// Runs the request modally (its window and completion are not used) and answers the index of
// the button pressed, 0 for the first, or -1 when the alert closed without a choice.
int VXRunModalAlert(VXAlertRequest request);
