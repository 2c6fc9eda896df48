#pragma once

#include "Tessarine/colour/VXHoverColorView.h"
#include "Tessarine/controls/VXColorButton.h"
#include "Tessarine/guidance/VXWarningIndicator.h"

#include "platform/controls/TextField.h"
#include "platform/controls/ViewController.h"
#include "platform/foundation/NotificationCenter.h"

#include <QPointer>

#include <memory>

namespace Tessarine {

class VXWarning;

// One row of the warning list: the level indicator, title and details, and the fix, help,
// show and acknowledge buttons each shown only when the warning supports it. While the pointer
// is over the row's hover view the row is active: wide indicator, bordered buttons. Every change
// of the warning is passed on as "WarningViewControllerNeedsReordering".
class VXWarningViewController : public platform::controls::ViewController {
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setActive)
public:
    static QString needsReorderingNotification() { return QStringLiteral("WarningViewControllerNeedsReordering"); }

    // The row keeps the warning alive while it shows it.
    explicit VXWarningViewController(std::shared_ptr<VXWarning> warning, QObject *parent = nullptr);
    ~VXWarningViewController() override;

    const std::shared_ptr<VXWarning> &warning() const { return m_warning; }
    // Shows the new warning: controls, texts and the observation follow it.
    void setWarning(std::shared_ptr<VXWarning> warning);
    bool active() const { return m_active; }
    void setActive(bool active);

    VXWarningIndicator *indicator() const { return m_indicator; }
    platform::controls::TextField *titleLabel() const { return m_titleLabel; }
    platform::controls::TextField *detailLabel() const { return m_detailLabel; }
    VXColorButton *fixButton() const { return m_fixButton; }
    VXColorButton *helpButton() const { return m_helpButton; }
    VXColorButton *showButton() const { return m_showButton; }
    VXColorButton *acknoledgeButton() const { return m_acknoledgeButton; }
    VXHoverColorView *hoverView() const { return m_hoverView; }
    // The row's active state follows the view's hovered state.
    void setHoverView(VXHoverColorView *view);

    void refreshControls();

public slots:
    void hideWarning(QObject *sender = nullptr);
    void showWarningSource(QObject *sender = nullptr);
    void fixProblem(QObject *sender = nullptr);
    void showHelp(QObject *sender = nullptr);

protected:
    void viewDidLoad() override;

private:
    void showTexts();

    std::shared_ptr<VXWarning> m_warning;
    bool m_active = false;
    platform::foundation::ObserverToken m_observer;
    QPointer<VXWarningIndicator> m_indicator;
    QPointer<platform::controls::TextField> m_titleLabel;
    QPointer<platform::controls::TextField> m_detailLabel;
    QPointer<VXColorButton> m_fixButton;
    QPointer<VXColorButton> m_helpButton;
    QPointer<VXColorButton> m_showButton;
    QPointer<VXColorButton> m_acknoledgeButton;
    QPointer<VXHoverColorView> m_hoverView;
    QMetaObject::Connection m_hoverConnection;
};

}  // namespace Tessarine
