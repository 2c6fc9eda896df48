/*
 * Keeps the welcome page's settings and its section buttons, and takes the buttons' presses as
 * their delegate. The settings can be given before the view exists, because the widgets are
 * reached through pointers that stay null until viewDidLoad fills them.
 */
#pragma once

#include "Tessarine/controls/VXColorButton.h"
#include "Tessarine/controls/VXColorCheckbox.h"
#include "Tessarine/guidance/VXOnboardingSectionButtonControllerDelegate.h"

#include "platform/controls/StackView.h"
#include "platform/controls/ViewController.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace Tessarine {

class VXOnboardingSectionButtonController;
class VXOnboardingWelcomeControllerDelegate;

// The onboarding's first page: one large button per section, and either a titled skip button or
// a skip check box. Section buttons are made once per name and reused by every rebuild.
class VXOnboardingWelcomeController : public platform::controls::ViewController,
                                      public VXOnboardingSectionButtonControllerDelegate {
    Q_OBJECT
public:
    // The same text stands in VXOnboardingController::didFinishDefaultsKey(). Changing only one of
    // them would split the flag over two keys.
    static QString didFinishDefaultsKey() { return QStringLiteral("OnboardingDidFinish"); }

    explicit VXOnboardingWelcomeController(QObject *parent = nullptr);

    QString name() const { return m_name; }
    VXOnboardingWelcomeControllerDelegate *delegate() const { return m_delegate; }
    // Kept as a plain pointer and not owned: the delegate must outlive this controller or be reset
    // to null.
    void setDelegate(VXOnboardingWelcomeControllerDelegate *delegate) { m_delegate = delegate; }
    QStringList sectionNames() const { return m_sectionNames; }
    // Stores only; a loaded page shows the new names after updateSectionButtons().
    void setSectionNames(const QStringList &names) { m_sectionNames = names; }
    std::optional<QString> defaultSection() const { return m_defaultSection; }
    // Stores only, like the names. A section that matches none of them leaves every button plain.
    void setDefaultSection(const std::optional<QString> &section) { m_defaultSection = section; }
    std::optional<QString> skipButtonTitle() const { return m_skipButtonTitle; }
    // Takes effect at once on a loaded page; nullopt hides the button and brings the check box
    // back.
    void setSkipButtonTitle(const std::optional<QString> &title);

    platform::controls::StackView *stackView() const { return m_stackView; }
    VXColorButton *skipButton() const { return m_skipButton; }
    VXColorCheckbox *skipCheckbox() const { return m_skipCheckbox; }
    // Null for a name that has had no button yet. A section since removed from the names is still
    // found, as entries are not taken out.
    VXOnboardingSectionButtonController *buttonByName(const QString &name) const { return m_buttonByName.value(name); }

    // Does nothing before the view is loaded; viewDidLoad calls it then.
    void updateSectionButtons();
    void sectionWasSelected(VXOnboardingSectionButtonController *section) override;

public slots:
    // Closes the window, then remembers that the onboarding was finished.
    void skipOnboarding(QObject *sender = nullptr);

protected:
    void viewDidLoad() override;

private:
    void updateSkipControls();

    QString m_name = QStringLiteral("Welcome");
    VXOnboardingWelcomeControllerDelegate *m_delegate = nullptr;
    QStringList m_sectionNames;
    std::optional<QString> m_defaultSection;
    std::optional<QString> m_skipButtonTitle;
    // These three become null by themselves if the widget is deleted, hence the tests before each
    // use.
    QPointer<platform::controls::StackView> m_stackView;
    QPointer<VXColorButton> m_skipButton;
    QPointer<VXColorCheckbox> m_skipCheckbox;
    // The controllers are children of this object, which deletes them; the hash only finds them by
    // name.
    QHash<QString, VXOnboardingSectionButtonController *> m_buttonByName;
};

}  // namespace Tessarine
