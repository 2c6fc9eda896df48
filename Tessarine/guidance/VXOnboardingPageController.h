#pragma once

#include "Tessarine/guidance/VXOnboarding.h"

#include "platform/controls/TextField.h"
#include "platform/controls/TextView.h"
#include "platform/controls/ViewController.h"

#include <QLabel>
#include <QPointer>

namespace Tessarine {

// One section page of the onboarding: the section's title, icon and description, with buttons
// to the previous and next page. The description is the program's rich-text file "<name>.html".
class VXOnboardingPageController : public platform::controls::ViewController, public VXOnboarding {
    Q_OBJECT
public:
    explicit VXOnboardingPageController(const QString &name, QObject *parent = nullptr);

    QString name() const override { return m_name; }
    VXOnboardingPageControllerDelegate *delegate() const override { return m_delegate; }
    void setDelegate(VXOnboardingPageControllerDelegate *delegate) override { m_delegate = delegate; }

    platform::controls::TextField *titleLabel() const { return m_titleLabel; }
    QLabel *iconView() const { return m_iconView; }
    platform::controls::TextView *descriptionView() const { return m_descriptionView; }

    void updatePage();

public slots:
    void previousPage(QObject *sender = nullptr);
    void nextPage(QObject *sender = nullptr);

protected:
    void viewDidLoad() override;

private:
    QString m_name;
    VXOnboardingPageControllerDelegate *m_delegate = nullptr;
    QPointer<platform::controls::TextField> m_titleLabel;
    QPointer<QLabel> m_iconView;
    QPointer<platform::controls::TextView> m_descriptionView;
};

}  // namespace Tessarine
