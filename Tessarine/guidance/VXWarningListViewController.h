#pragma once

#include "Tessarine/controls/VXColorSymbolButton.h"
#include "Tessarine/guidance/VXTitleStepSlider.h"
#include "Tessarine/guidance/VXTitleStepSliderDelegate.h"
#include "Tessarine/guidance/VXWarningLevel.h"

#include "platform/controls/Button.h"
#include "platform/controls/StackView.h"
#include "platform/controls/ViewController.h"

#include <QColor>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

namespace Tessarine {

class VXWarning;
class VXWarningViewController;

// The panel of a host's warnings: one row per warning, sorted by level and title, showing the
// rows that are not hidden and lie above the band chosen on the level slider. The slider counts
// the warnings per band, the warning button takes the colour of the most severe warning shown,
// and the hidden-messages button counts the hidden ones. Every change of the list posts
// "VXWarningListEntriesDidChange" with the list as object.
class VXWarningListViewController : public platform::controls::ViewController, public VXTitleStepSliderDelegate {
    Q_OBJECT
public:
    static QString entriesDidChangeNotification() { return QStringLiteral("VXWarningListEntriesDidChange"); }
    // The warning button's colour while no warning is shown.
    static QColor warningListColor() { return QColor(192, 192, 164); }

    explicit VXWarningListViewController(QObject *parent = nullptr);
    ~VXWarningListViewController() override;

    const std::vector<VXWarningLevel> &levels() const { return m_levels; }
    bool isUniqueByNames() const { return m_uniqueByNames; }
    void setUniqueByNames(bool unique) { m_uniqueByNames = unique; }

    VXTitleStepSlider *titleSlider() const { return m_titleSlider; }
    // Resets the slider to the first band.
    void setTitleSlider(VXTitleStepSlider *slider);
    platform::controls::StackView *listView() const { return m_listView; }
    QWidget *sizeView() const { return m_sizeView; }
    VXColorSymbolButton *warningButton() const { return m_warningButton; }
    platform::controls::Button *hiddenMessagesButton() const { return m_hiddenMessagesButton; }

    void addWarning(const std::shared_ptr<VXWarning> &warning);
    void removeWarning(const std::shared_ptr<VXWarning> &warning);
    void removeWarning(const QString &name);

    // The rows in row order as of the last rebuild.
    std::vector<VXWarningViewController *> controllers() const;
    VXWarningViewController *highestVisibleController() const { return m_highestVisibleController; }
    int hiddenCount() const { return m_hiddenCount; }
    // The level rows must lie above to be shown; -1 for the first band.
    double threshold() const;
    bool hasVisibleEntries() const;
    bool hasEntries(double level) const;

    void stepSlider(VXTitleStepSlider *slider, int didselect) override;
    void rebuildList();

public slots:
    void hideAllWarnings(QObject *sender = nullptr);
    void unhideAllMessage(QObject *sender = nullptr);

protected:
    void viewDidLoad() override;

private:
    void addRow(const std::shared_ptr<VXWarning> &warning);
    void removeRow(VXWarningViewController *row);
    VXWarningViewController *rowWhere(const std::function<bool(const VXWarning &)> &matches) const;
    void controllerNeedsReordering();
    void updateWarningButton();
    void postEntriesDidChange();

    std::vector<VXWarningLevel> m_levels;
    QPointer<VXTitleStepSlider> m_titleSlider;
    QPointer<platform::controls::StackView> m_listView;
    QPointer<QWidget> m_sizeView;
    QPointer<VXColorSymbolButton> m_warningButton;
    QPointer<platform::controls::Button> m_hiddenMessagesButton;
    bool m_uniqueByNames = true;
    std::vector<std::unique_ptr<VXWarningViewController>> m_controllers;
    QPointer<VXWarningViewController> m_highestVisibleController;
    int m_hiddenCount = 0;
};

}  // namespace Tessarine
