#pragma once

#include "library/help/VXNoteController.h"

#include <QUrl>

// Set once the start-up check for the rate-us note has run; the application sets it during its
// own start-up to switch the automatic check off.
extern bool VXRateUsVerified;

// After a number of starts, asks the user in a note to rate the application in its store, and
// remembers the answer in the "rate.*" user defaults: rated or declined for a version, never ask,
// or ask later (counting starts again).
class VXRateUsController : public VXNoteController {
    Q_OBJECT
public:
    static QString neverAskKey();
    static QString timesStartedKey();
    static QString ratedVersionKey();
    static constexpr int startsBeforeAsking = 4;
    static constexpr double retryInterval = 2.0;
    static constexpr double anchorFraction = 0.7;

    static VXRateUsController *sharedController();
    // Counts this start and shows the note at the fifth counted one, or at once while Alt (the
    // Option key of other keyboards) is held, which also forgets an earlier answer.
    static void verifyRateUs(const QUrl &storeUrl);
    // The user rated through another way.
    static void userDidRate();

    explicit VXRateUsController(QObject *parent = nullptr);

    QUrl appURL() const { return m_appURL; }
    void setAppURL(const QUrl &url) { m_appURL = url; }
    QString appUrlString() const { return m_appURL.toString(); }
    void setAppUrlString(const QString &text) { m_appURL = QUrl(text); }
    // The main bundle's name unless set.
    QString appName() const;
    void setAppName(const QString &name) { m_appName = name; }

    // Attaches to the active window once there is one without a sheet; else tries again in 2 s.
    void showDelayed();
    void openAppStore();
    void buttonPressed(QAbstractButton *button) override;

protected:
    void windowDidLoad() override;

private:
    QUrl m_appURL;
    QString m_appName;
};
