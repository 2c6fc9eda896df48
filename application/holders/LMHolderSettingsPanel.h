#pragma once

#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/TextField.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>

class LMBasicImageholderView;
class VXEffect;
class VXListView;
struct VXListViewDelegate;

// The settings a holder's list row shows: the layout part (category, mirror, aspect ratio with
// its free width and height fields or the label describing the ratio) over the effects part.
// Made from two interface files, "LMImageholderEffectsView" and the holder's class name followed
// by "Settings"; loaded on first demand. The effect list shows a row per effect of the chain and
// is where the person adds, removes, reorders and switches effects: its callbacks change the
// chain. An effect whose row was removed is kept here, as the list's undo may bring the row back.
// The panel grows and shrinks, animated, with its list. Each change in the list is one undo step
// on the holder's undo manager, also while no row shows the panel.
class LMHolderSettingsPanel : public QObject {
    Q_OBJECT

public:
    // `className` names the layout part's interface file.
    LMHolderSettingsPanel(LMBasicImageholderView &holder, const QString &className);
    ~LMHolderSettingsPanel() override;

    // Loads and assembles the panel; false (logged) when an interface file is missing.
    bool loadViews();
    bool isLoaded() const { return m_settingsView != nullptr; }
    // The whole panel, loaded first when needed.
    QWidget *settingsView();
    QWidget *effectsView();
    // Null, with a warning, before the panel is loaded.
    QWidget *layoutSettingView() const;
    double settingsHeight();
    VXListView *effectList() const;
    // Size animations of the panel under way.
    int runningAnimations() const { return m_runningAnimations; }

    // A new effect joins the chain through a row inserted into the list.
    void insertEffect(std::unique_ptr<VXEffect> effect, qsizetype index);
    // The list's new height: the panel follows it, animated, and the row of the holder measures
    // it again ("ImageViewChanged").
    void listViewWillResize(double neededHeight);

    platform::controls::Button *addEffectButton() const { return m_addEffectButton; }
    platform::controls::Button *pasteEffectsButton() const { return m_pasteEffectsButton; }
    platform::controls::PopUpButton *photoTypeButton() const { return m_photoTypeButton; }
    platform::controls::PopUpButton *ratioButton() const { return m_ratioButton; }
    platform::controls::TextField *ratioWidthField() const { return m_ratioWidthTF; }
    platform::controls::TextField *ratioHeightField() const { return m_ratioHeightTF; }
    QLabel *ratioLabel() const { return m_ratioLabel; }
    QLabel *ratioXLabel() const { return m_ratioXLabel; }

    // Shows the holder's ratio: the matching pop-up item (else the free one), the fraction in the
    // free fields and the descriptive label.
    void selectCurrentRatio();

public slots:
    void aspectRatioSelected(QObject *sender = nullptr);
    void aspectRatioEntered(QObject *sender = nullptr);
    void photoTypeSelected(QObject *sender = nullptr);
    void flipImage(QObject *sender = nullptr);
    // The effects part's buttons: the effect picker, and the copied effects in place of the chain.
    void showEffectAddEffectPanel(QObject *sender = nullptr);
    void pasteAllEffects(QObject *sender = nullptr);
    // "Paste Effects" is enabled exactly while copied effects are on the clipboard.
    void updatePasteSettingsAcceptance();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutEffectsPart();
    void showFreeRatioFields(bool free);
    // The ratio a person chose: a holder of any shape starts keeping its proportions and takes it.
    void giveHolderRatio(double ratio);
    void connectControls();
    // The number in a free-ratio field; not a number when it holds none, which the field shows
    // as empty.
    static double fieldNumber(const platform::controls::TextField *field);

    void fillEffectList();
    void insertRow(VXEffect &effect, qsizetype index);
    void connectEffectList();

    LMBasicImageholderView &m_holder;
    QPointer<VXListView> m_effectList;
    std::shared_ptr<VXListViewDelegate> m_listDelegate;
    std::map<const QObject *, std::unique_ptr<VXEffect>> m_effectsOutsideChain;
    bool m_preparingList = false;
    // Set while the ratio controls are filled from the holder, whose fields then send no ratio.
    bool m_showingRatio = false;
    int m_runningAnimations = 0;
    QString m_className;
    QPointer<QWidget> m_settingsView;
    QPointer<QWidget> m_layoutSettingView;
    QPointer<QWidget> m_effectsView;
    QPointer<QWidget> m_effectListView;
    QPointer<platform::controls::Button> m_addEffectButton;
    QPointer<platform::controls::Button> m_pasteEffectsButton;
    QPointer<platform::controls::PopUpButton> m_photoTypeButton;
    QPointer<platform::controls::Button> m_flipButton;
    QPointer<platform::controls::PopUpButton> m_ratioButton;
    QPointer<platform::controls::TextField> m_ratioWidthTF;
    QPointer<platform::controls::TextField> m_ratioHeightTF;
    QPointer<QLabel> m_ratioXLabel;
    QPointer<QLabel> m_ratioLabel;
    double m_listExtraHeight = 0;
};
