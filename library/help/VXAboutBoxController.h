#pragma once

#include "library/interface/VXWindowController.h"

#include "library/help/VXEdgeFadeMask.h"
#include "platform/controls/TextView.h"

#include <QLabel>
#include <QPointer>

// The about window: the credits text, fading out at its top and bottom edges, the version, and
// buttons to the maker's pages and for bug-report and feature-request mails. Every address and
// mail text is a setting whose default comes from the application's name or the main bundle's
// information (empty unless the bundle names one), so a caller can override each.
class VXAboutBoxController : public VXWindowController {
    Q_OBJECT
    Q_PROPERTY(QString appName READ appName WRITE setAppName)
    Q_PROPERTY(QString companyLink READ companyLink WRITE setCompanyLink)
    Q_PROPERTY(QString appLink READ appLink WRITE setAppLink)
    Q_PROPERTY(QString facebookLink READ facebookLink WRITE setFacebookLink)
    Q_PROPERTY(QString twitterLink READ twitterLink WRITE setTwitterLink)
    Q_PROPERTY(QString bugMail READ bugMail WRITE setBugMail)
    Q_PROPERTY(QString requestMail READ requestMail WRITE setRequestMail)
    Q_PROPERTY(QString bugSubject READ bugSubject WRITE setBugSubject)
    Q_PROPERTY(QString bugBody READ bugBody WRITE setBugBody)
    Q_PROPERTY(QString requestSubject READ requestSubject WRITE setRequestSubject)
    Q_PROPERTY(QString requestBody READ requestBody WRITE setRequestBody)
public:
    static constexpr double fadeHeight = 30;

    static VXAboutBoxController *sharedAboutBox();

    explicit VXAboutBoxController(QObject *parent = nullptr);

    // The main bundle's name without its blanks.
    QString appName() const;
    void setAppName(const QString &value) { m_appName = value; }
    QString companyLink() const;
    void setCompanyLink(const QString &value) { m_companyLink = value; }
    // The maker's address followed by "/" and the app name.
    QString appLink() const;
    void setAppLink(const QString &value) { m_appLink = value; }
    QString facebookLink() const;
    void setFacebookLink(const QString &value) { m_facebookLink = value; }
    QString twitterLink() const;
    void setTwitterLink(const QString &value) { m_twitterLink = value; }
    QString bugMail() const;
    void setBugMail(const QString &value) { m_bugMail = value; }
    QString requestMail() const;
    void setRequestMail(const QString &value) { m_requestMail = value; }
    QString bugSubject() const;
    void setBugSubject(const QString &value) { m_bugSubject = value; }
    QString bugBody() const;
    void setBugBody(const QString &value) { m_bugBody = value; }
    QString requestSubject() const;
    void setRequestSubject(const QString &value) { m_requestSubject = value; }
    QString requestBody() const;
    void setRequestBody(const QString &value) { m_requestBody = value; }

    void openQVXWebsite();
    void openAppWebsite();
    void openFacebook();
    void openTwitter();
    // The feedback mail, with the system report after the body.
    void sendBugreport();
    // A plain mail, without the report.
    void sendFeatureRequest();
    QUrl featureRequestUrl() const;

    platform::controls::TextView *textView() const { return m_textView; }
    QLabel *versionTF() const { return m_versionTF; }
    VXEdgeFadeMask *fadeMask() const { return m_fadeMask; }

protected:
    void loadWindow() override;
    void windowDidLoad() override;
    void windowDidClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<platform::controls::TextView> m_textView;
    QPointer<QLabel> m_versionTF;
    QPointer<VXEdgeFadeMask> m_fadeMask;
    QString m_appName;
    QString m_companyLink;
    QString m_appLink;
    QString m_facebookLink;
    QString m_twitterLink;
    QString m_bugMail;
    QString m_requestMail;
    QString m_bugSubject;
    QString m_bugBody;
    QString m_requestSubject;
    QString m_requestBody;
};
