#pragma once

#include "Tessarine/colour/VXColorImageView.h"
#include "Tessarine/colour/VXHoverColorView.h"
#include "Tessarine/colour/VXHoverColorViewDelegate.h"
#include "Tessarine/controls/VXColorLabel.h"
#include "Tessarine/controls/VXResizableButton.h"

#include "platform/controls/ViewController.h"

#include <QPointer>

namespace Tessarine {

class VXOnboardingSectionButtonControllerDelegate;

// One large button of the welcome page: the section's title, subtitle and icon, drawn in the
// highlighted scheme when it is the default section. Hovering anywhere on it animates its button.
class VXOnboardingSectionButtonController : public platform::controls::ViewController, public VXHoverColorViewDelegate {
    Q_OBJECT
public:
    explicit VXOnboardingSectionButtonController(QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool isDefault() const { return m_default; }
    void setDefault(bool isDefault) { m_default = isDefault; }
    VXOnboardingSectionButtonControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(VXOnboardingSectionButtonControllerDelegate *delegate) { m_delegate = delegate; }

    VXHoverColorView *symbolBackground() const { return m_symbolBackground; }
    VXHoverColorView *descriptionBackground() const { return m_descriptionBackground; }
    VXColorLabel *titleLabel() const { return m_titleLabel; }
    VXColorLabel *subtitleLabel() const { return m_subtitleLabel; }
    VXResizableButton *button() const { return m_button; }
    VXColorImageView *iconView() const { return m_iconView; }

    // Texts and icon from the section name, colours from being the default.
    void updateDisplay();
    void hoverView(VXHoverColorView *view, bool isHovered) override;

public slots:
    void selectSection(QObject *sender = nullptr);

protected:
    void viewDidLoad() override;

private:
    QString m_name;
    bool m_default = false;
    VXOnboardingSectionButtonControllerDelegate *m_delegate = nullptr;
    QPointer<VXHoverColorView> m_symbolBackground;
    QPointer<VXHoverColorView> m_descriptionBackground;
    QPointer<VXColorLabel> m_titleLabel;
    QPointer<VXColorLabel> m_subtitleLabel;
    QPointer<VXResizableButton> m_button;
    QPointer<VXColorImageView> m_iconView;
};

}  // namespace Tessarine
