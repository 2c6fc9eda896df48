/*
 * Builds one holder's settings panel from two interface files and keeps it in step with the
 * holder. The panel is loaded when a view is first asked for; loadViews() stacks the layout part
 * on the effects part, fills the effect list from the holder's chain and then wires the controls.
 * Control actions and list callbacks change the holder, and its valueChanged signal brings ratio
 * changes back to the controls. Row order must equal chain order, since rows address effects by
 * index. An effect whose row is not in the list is owned by m_effectsOutsideChain until the chain
 * takes it.
 */
#include "application/holders/LMHolderSettingsPanel.h"

#include "application/editing/LMAspectRatio.h"
#include "application/holders/LMBasicImageholderView.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/package/LMTemplateCategories.h"
#include "application/editing/LMNumberFieldStepper.h"
#include "application/editing/LMNumberFormatter.h"

#include "library/browsers/VXBasicListEntryView.h"
#include "library/browsers/VXListView.h"
#include "library/browsers/VXListViewDelegate.h"
#include "library/controls/VXButton.h"
#include "library/effects/VXEffect.h"
#include "library/effects/VXEffectSettingsPanel.h"
#include "library/panels/InterfaceKitClasses.h"
#include "library/resources/LocalizedText.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/controls/Button.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/TextField.h"
#include "platform/controls/WindowUndo.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UndoManager.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <limits>

using platform::appkit::InterfaceLoader;
using platform::controls::TextField;
using platform::foundation::Log;
using ButtonState = platform::controls::Button::State;

// The holder is also the QObject parent, so the panel never outlives the reference it keeps. No
// interface file is read here.
LMHolderSettingsPanel::LMHolderSettingsPanel(LMBasicImageholderView &holder, const QString &className)
    : QObject(&holder), m_holder(holder), m_className(className)
{
}

// The layout part was made a child of the effects view, so this one delete takes both; if nothing
// was loaded it deletes null, which does nothing.
LMHolderSettingsPanel::~LMHolderSettingsPanel()
{
    // The row that shows the panel may outlive the holder only without it.
    delete m_settingsView.data();
}

// Gives false and leaves the members untouched when either interface file fails, so the next
// request for a view tries again. The order of the steps matters: measure, stack, fill, size, and
// only then connect the controls.
bool LMHolderSettingsPanel::loadViews()
{
    // The interface files name their classes, so the classes have to be registered before the
    // loader reads them.
    LMNumberFormatter::registerClassOnce();
    // The panels place the platform's controls; a panel made before anything else loaded an
    // interface file must not find them unknown.
    if (!InterfaceLoader::isRegistered(QStringLiteral("TextField")))
        platform::controls::registerControlClasses();
    registerInterfaceKitClasses();
    InterfaceLoader loader;
    QWidget *effects = loader.loadInterface(QStringLiteral("LMImageholderEffectsView"));
    QWidget *layout = loader.loadInterface(m_className + QStringLiteral("Settings"));
    // One of the two may have loaded alone; deleting the null one is harmless and the other would
    // otherwise leak.
    if (!effects || !layout) {
        delete effects;
        delete layout;
        return false;
    }
    m_holder.settingsLayoutDidLoad(layout);
    m_settingsView = effects;
    m_layoutSettingView = layout;
    m_effectsView = InterfaceLoader::outlet<QWidget>(effects, QStringLiteral("effectsView"));
    m_effectListView = InterfaceLoader::outlet<QWidget>(effects, QStringLiteral("effectListView"));
    m_effectList = qobject_cast<VXListView *>(m_effectListView.data());
    m_addEffectButton = InterfaceLoader::outlet<platform::controls::Button>(effects, QStringLiteral("addEffectButton"));
    m_pasteEffectsButton = InterfaceLoader::outlet<platform::controls::Button>(effects, QStringLiteral("pasteEffectsButton"));
    // Inside a row the window's undo manager is the document's; standing alone the panel is a
    // window of its own, whose steps would otherwise go nowhere the person can undo them.
    QPointer<LMBasicImageholderView> holder(&m_holder);
    platform::controls::WindowUndo::setProvider(
        effects, [holder]() -> platform::foundation::UndoManager * { return holder ? holder->undoManager() : nullptr; });
    // A layout may lack the photo type and flip buttons, which are tested before use. The ratio
    // fields and labels are used untested, so every layout has to provide them.
    m_photoTypeButton = InterfaceLoader::outlet<platform::controls::PopUpButton>(layout, QStringLiteral("photoTypeButton"));
    m_flipButton = InterfaceLoader::outlet<platform::controls::Button>(layout, QStringLiteral("flipButton"));
    m_ratioButton = InterfaceLoader::outlet<platform::controls::PopUpButton>(layout, QStringLiteral("ratioButton"));
    m_ratioWidthTF = InterfaceLoader::outlet<TextField>(layout, QStringLiteral("ratioWidthTF"));
    m_ratioHeightTF = InterfaceLoader::outlet<TextField>(layout, QStringLiteral("ratioHeightTF"));
    m_ratioXLabel = InterfaceLoader::outlet<QLabel>(layout, QStringLiteral("ratioXLabel"));
    m_ratioLabel = InterfaceLoader::outlet<QLabel>(layout, QStringLiteral("ratioLabel"));

    // The height the effects part needs besides its list, taken from the interface file's own
    // sizes before anything is resized. A part 200 high with a list 150 high gives 50, which
    // layoutEffectsPart() and settingsHeight() both rely on.
    m_listExtraHeight = m_effectsView->height() - m_effectListView->height();
    if (m_photoTypeButton) {
        QStringList words;
        for (const QString &word : LMTemplateCategories::singularWords())
            words.append(QVXExtension::localized(word));
        m_photoTypeButton->setItemTitles(words);
        // The item's index is the image type itself, so the order of the words must stay that of
        // the type numbers; photoTypeSelected() stores the index back the same way.
        m_photoTypeButton->selectItemAtIndex(m_holder.imageType());
    }
    if (m_flipButton)
        m_flipButton->setState(m_holder.imageFlipped() ? ButtonState::On : ButtonState::Off);
    m_ratioWidthTF->setPlaceholderString(QVXExtension::localized(QStringLiteral("width")));
    m_ratioHeightTF->setPlaceholderString(QVXExtension::localized(QStringLiteral("height")));
    selectCurrentRatio();
    connect(&m_holder, &LMBasicImageholderView::valueChanged, this, [this](const QString &key) {
        if (key == QStringLiteral("proportional") || key == QStringLiteral("aspectRatio"))
            selectCurrentRatio();
    });

    // The layout part on top, the effects part below it.
    const int layoutHeight = layout->height();
    // Moved down by the layout part's height to make room for it at the top.
    m_effectsView->setGeometry(m_effectsView->x(), m_effectsView->y() + layoutHeight, m_effectsView->width(),
                               m_effectsView->height());
    layout->setParent(effects);
    layout->move(0, 0);
    // Giving a widget a new parent hides it in Qt, so it has to be shown again.
    layout->show();
    // Comes before the sizing below, because settingsHeight() asks the list how much height its
    // rows need.
    fillEffectList();
    effects->installEventFilter(this);
    effects->resize(effects->width(), int(settingsHeight()));
    // A widget not yet visible gets its resize event only when it is shown, so the event filter
    // cannot be relied on here and the layout is done directly.
    layoutEffectsPart();
    connectControls();
    return true;
}

// Only watches: the event goes on to the view whether or not it led to a new layout.
bool LMHolderSettingsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_settingsView && event->type() == QEvent::Resize)
        layoutEffectsPart();
    return QObject::eventFilter(watched, event);
}

// Can run any number of times, as buttons move by the difference from the part's current height.
// With 50 beside the list, growing from 200 to 260 moves a button from y 170 to 230 and makes the
// list 210 high.
void LMHolderSettingsPanel::layoutEffectsPart()
{
    if (!m_settingsView || !m_layoutSettingView || !m_effectsView || !m_effectListView)
        return;
    // The effects part fills the panel below the layout part; the list takes what its buttons
    // leave, and the buttons keep their distance to the bottom edge.
    const int top = m_layoutSettingView->height();
    const int height = std::max(0, m_settingsView->height() - top);
    const int oldHeight = m_effectsView->height();
    m_effectsView->setGeometry(m_effectsView->x(), top, m_effectsView->width(), height);
    // Direct children only: deeper widgets move along with their parents and would otherwise be
    // shifted twice.
    for (QWidget *child : m_effectsView->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child != m_effectListView)
            child->move(child->x(), child->y() + height - oldHeight);
    }
    m_effectListView->resize(m_effectListView->width(), std::max(0, height - int(m_listExtraHeight)));
}

// --- Effect list ---

VXListView *LMHolderSettingsPanel::effectList() const
{
    return m_effectList;
}

void LMHolderSettingsPanel::fillEffectList()
{
    if (!m_effectList)
        return;
    m_effectList->setEntryDenomination(QStringLiteral("Effect"));
    // The chain is there already: the rows only show it, which is no step the person undoes.
    platform::foundation::UndoManager *undo = platform::controls::WindowUndo::undoManager(m_effectList);
    if (undo)
        undo->disableUndoRegistration();
    // While this is set, didInsertEntry hands nothing to the holder, whose chain already has these
    // effects.
    m_preparingList = true;
    // Rows are added in chain order from 0, which makes a row's index its effect's index in the
    // chain.
    qsizetype index = 0;
    for (const std::unique_ptr<VXEffect> &effect : m_holder.effectsChain())
        insertRow(*effect, index++);
    m_effectList->updateListLayout(VXListView::immediate);
    m_preparingList = false;
    if (undo)
        undo->enableUndoRegistration();
    // The delegate is attached last, so filling the list calls none of its callbacks and starts no
    // resize animation.
    connectEffectList();
}

void LMHolderSettingsPanel::insertRow(VXEffect &effect, qsizetype index)
{
    auto *row = new VXBasicListEntryView(VXListEntryView::removable | VXListEntryView::draggable | VXListEntryView::copyable
                                         | VXListEntryView::enableBox);
    // Each key is a stem for two texts: "CopyEffectSettings" becomes "CopyEffectSettingsHint" for
    // the hint and "CopyEffectSettingsTip" for the tool tip.
    const std::pair<VXButton *, const char *> keys[] = {
        {row->entryCopyButton(), "CopyEffectSettings"},
        {row->entryPasteButton(), "PasteEffectSettings"},
    };
    for (const auto &[button, key] : keys) {
        if (!button)
            continue;
        button->setHint(QString::fromLatin1(key) + QStringLiteral("Hint"));
        button->setToolTip(QString::fromLatin1(key) + QStringLiteral("Tip"));
    }
    if (VXButton *remove = row->removeButton())
        remove->setToolTip(QStringLiteral("DeleteEffectTip"));
    row->setTitle(effect.displayName());
    // The chain owns the effect; the row only points at it.
    row->setContext(std::shared_ptr<QObject>(&effect, [](QObject *) {}));
    row->setContentView(effect.settingsView());
    row->setIsEnabled(effect.enabled());
    // The row's box switches the effect; the effect switched otherwise (undo) sets the box.
    connect(&effect, &VXEffect::enabledChanged, row, [row](bool enabled) { row->setIsEnabled(enabled); });
    // Last, because didInsertEntry finds the effect through the row's context, which must be set
    // by then.
    m_effectList->insertListEntry(row, index);
}

// The effect does not go to the holder directly. It is parked under its address, and inserting its
// row makes didInsertEntry move it into the chain at the row's index. A null effect adds no row.
void LMHolderSettingsPanel::insertEffect(std::unique_ptr<VXEffect> effect, qsizetype index)
{
    if (!effect)
        return;
    // Taken before the move below, after which the pointer is null.
    VXEffect &inserted = *effect;
    m_effectsOutsideChain[&inserted] = std::move(effect);
    insertRow(inserted, index);
}

void LMHolderSettingsPanel::connectEffectList()
{
    m_listDelegate = std::make_shared<VXListViewDelegate>();
    m_listDelegate->didInsertEntry = [this](VXListView *, VXListEntryView *row, qsizetype index) {
        // A row whose effect is not parked belongs to one already in the chain, and inserting it
        // again would be wrong.
        const auto outside = m_effectsOutsideChain.find(row->context());
        if (m_preparingList || outside == m_effectsOutsideChain.end())
            return;
        // Ownership is taken out before the entry is erased, since erasing first would destroy the
        // effect. The map is already up to date when the holder is called.
        std::unique_ptr<VXEffect> effect = std::move(outside->second);
        m_effectsOutsideChain.erase(outside);
        m_holder.insertEffect(std::move(effect), index);
    };
    // The removed effect is parked, not deleted: the row's context only points at it, and a row
    // inserted again finds its effect here with its settings intact.
    m_listDelegate->didRemoveEntry = [this](VXListView *, VXListEntryView *row) {
        if (std::unique_ptr<VXEffect> effect = m_holder.takeEffect(qobject_cast<VXEffect *>(row->context())))
            m_effectsOutsideChain[effect.get()] = std::move(effect);
    };
    m_listDelegate->didMoveEntry = [this](VXListView *, VXListEntryView *, qsizetype from, qsizetype to) {
        m_holder.moveEffectFromIndex(from, to);
    };
    m_listDelegate->entryEnableDidChange = [](VXListView *, VXListEntryView *row, bool enabled) {
        if (auto *effect = qobject_cast<VXEffect *>(row->context()))
            effect->setEnabled(enabled);
    };
    // A row's copy and paste buttons carry its effect's settings.
    const auto indexOf = [this](VXListEntryView *row) { return m_effectList ? m_effectList->indexOfEntry(row) : -1; };
    // The index is looked up when the button is used, since rows move and an index remembered from
    // insertion would go stale.
    m_listDelegate->copyListEntry = [this, indexOf](VXListEntryView *row) { m_holder.copyEffectSettings(indexOf(row)); };
    m_listDelegate->pasteListEntry = [this, indexOf](VXListEntryView *row) { m_holder.pasteEffectSettings(indexOf(row)); };
    m_listDelegate->acceptPasteForListEntry = [this, indexOf](VXListEntryView *row) {
        return m_holder.acceptPasteForEffect(indexOf(row));
    };
    // The list gets the height it asked for unchanged; the call only lets the panel grow or shrink
    // with it.
    m_listDelegate->listViewWillResize = [this](VXListView *, double needed) {
        listViewWillResize(needed);
        return needed;
    };
    m_effectList->setDelegate(m_listDelegate);
}

// Animates the panel to the height its parts will need: a layout part of 120, 50 beside the list
// and a list of 180 give 350. The width stays as it is.
void LMHolderSettingsPanel::listViewWillResize(double neededHeight)
{
    if (!m_settingsView || !m_layoutSettingView)
        return;
    const QSizeF size(m_settingsView->width(), m_layoutSettingView->height() + m_listExtraHeight + neededHeight);
    // A guarded pointer, as the panel may be deleted while the animation still runs.
    QPointer<QWidget> panel = m_settingsView;
    platform::controls::AnimationContext::runAnimationGroup(
        [&](platform::controls::AnimationContext &) { platform::controls::Animator(panel).setFrameSize(size); },
        [self = QPointer<LMHolderSettingsPanel>(this), panel, size] {
            // The last of overlapping animations leaves the panel at the newest size.
            if (self && --self->m_runningAnimations == 0 && panel)
                panel->resize(size.toSize());
        });
    // One is added for each animation and taken off when it completes. With two overlapping, the
    // first to finish brings 2 down to 1 and leaves the size alone; the second reaches 0 and sets
    // it.
    ++m_runningAnimations;
    platform::foundation::NotificationCenter::defaultCenter().post(LMBasicImageholderView::imageViewChangedNotification,
                                                                  static_cast<QObject *>(&m_holder));
}

void LMHolderSettingsPanel::connectControls()
{
    // Actions are given by name with a trailing colon, so renaming one of the methods below means
    // changing its string here too.
    const auto wire = [this](platform::appkit::Control *control, const char *action) {
        if (!control)
            return;
        control->setTarget(this);
        control->setAction(QString::fromLatin1(action));
    };
    wire(m_ratioButton, "aspectRatioSelected:");
    wire(m_ratioWidthTF, "aspectRatioEntered:");
    wire(m_ratioHeightTF, "aspectRatioEntered:");
    wire(m_photoTypeButton, "photoTypeSelected:");
    wire(m_flipButton, "flipImage:");
    wire(m_addEffectButton, "showEffectAddEffectPanel:");
    wire(m_pasteEffectsButton, "pasteAllEffects:");
    // Sets the button's first state; after that only a clipboard change updates it.
    updatePasteSettingsAcceptance();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &LMHolderSettingsPanel::updatePasteSettingsAcceptance);
    for (TextField *field : {m_ratioWidthTF.data(), m_ratioHeightTF.data()}) {
        new LMNumberFieldStepper(
            field, [field] { return fieldNumber(field); },
            [this, field](double value) {
                // An arrow key in an empty field has nothing to step.
                if (std::isnan(value))
                    return;
                if (fieldNumber(field) != value)
                    field->setObjectValue(value);
                // Called directly so that a step applies the ratio at once, by the same path as a
                // typed number.
                aspectRatioEntered(field);
            });
    }
}

// Loads on first use and answers null when loading fails, so callers have to check.
QWidget *LMHolderSettingsPanel::settingsView()
{
    if (!m_settingsView)
        loadViews();
    return m_settingsView;
}

QWidget *LMHolderSettingsPanel::effectsView()
{
    if (!m_settingsView)
        loadViews();
    return m_effectsView;
}

// Being const it cannot load anything: before settingsView() or effectsView() has succeeded it
// logs a warning and answers null.
QWidget *LMHolderSettingsPanel::layoutSettingView() const
{
    if (!m_layoutSettingView)
        Log::warning(QStringLiteral("SettingsView not loaded yet"));
    return m_layoutSettingView;
}

// Loads the panel if needed, and gives 0 when that fails. loadViews() calls it too, which does not
// load twice because m_settingsView is set by then.
double LMHolderSettingsPanel::settingsHeight()
{
    if (!settingsView())
        return 0;
    // Asks the list for what its rows need, not for its present height, which may lag behind
    // during an animation.
    const double list = m_effectList ? m_effectList->neededHeight() : m_effectListView->height();
    return m_listExtraHeight + list + m_layoutSettingView->height();
}

void LMHolderSettingsPanel::selectCurrentRatio()
{
    if (!m_ratioButton)
        return;
    const double ratio = m_holder.aspectRatio();
    const QStringList titles = m_ratioButton->itemTitles();
    // The last title stands for a free ratio and is the choice when no other matches: of five
    // titles, a match with the third gives 2, no match gives 4.
    int selected = int(titles.size()) - 1;
    for (int i = 0; i < titles.size(); ++i)
        if (LMAspectRatio::titleMatchesRatio(titles[i], ratio)) {
            selected = i;
            break;
        }
    if (!m_holder.keepsAspectRatio()) {
        // Its stored ratio means nothing to a holder of any shape.
        m_ratioButton->selectItemAtIndex(int(titles.size()) - 1);
        m_ratioLabel->setText(QVXExtension::localized(QStringLiteral("AnyShape")));
        showFreeRatioFields(false);
        return;
    }
    m_ratioButton->selectItemAtIndex(selected);
    const LMAspectRatio::Fraction fraction = LMAspectRatio::fractionForRatio(ratio);
    // Marks the field changes as the panel's own, so that aspectRatioEntered() ignores them and
    // does not set the holder's ratio from half-updated fields.
    m_showingRatio = true;
    m_ratioWidthTF->setStringValue(fraction.width);
    m_ratioHeightTF->setStringValue(fraction.height);
    m_showingRatio = false;
    m_ratioLabel->setText(LMAspectRatio::labelForRatio(ratio));
    showFreeRatioFields(selected == int(titles.size()) - 1);
}

// The two fields with the sign between them and the plain label exclude each other.
void LMHolderSettingsPanel::showFreeRatioFields(bool free)
{
    m_ratioWidthTF->setVisible(free);
    m_ratioHeightTF->setVisible(free);
    m_ratioXLabel->setVisible(free);
    m_ratioLabel->setVisible(!free);
}

// Choosing the free entry leaves the holder's ratio alone: it empties both fields, and
// aspectRatioEntered() applies a ratio once each holds a number. Any other entry is applied at
// once.
void LMHolderSettingsPanel::aspectRatioSelected(QObject *)
{
    const bool free = m_ratioButton->indexOfSelectedItem() == m_ratioButton->numberOfItems() - 1;
    showFreeRatioFields(free);
    if (free) {
        m_ratioWidthTF->setObjectValue(QVariant());
        m_ratioHeightTF->setObjectValue(QVariant());
        return;
    }
    giveHolderRatio(LMAspectRatio::ratioFromText(m_ratioButton->titleOfSelectedItem()));
    // Read back from the holder, which may keep a different ratio from the one in the title.
    m_ratioLabel->setText(LMAspectRatio::labelForRatio(m_holder.aspectRatio()));
}

void LMHolderSettingsPanel::giveHolderRatio(double ratio)
{
    platform::foundation::UndoManager *manager = m_holder.undoManager();
    // Groups the switch to a kept ratio with the ratio itself, so one undo takes back both. Each
    // begin needs its end below, so no early return may come between them.
    if (manager)
        manager->beginUndoGrouping();
    // A ratio means nothing to a holder of any shape: choosing one makes the holder keep it.
    if (auto *placed = dynamic_cast<LMPlaceholderView *>(&m_holder); placed && !placed->keepsAspectRatio())
        placed->setProportional(true);
    m_holder.setAspectRatio(ratio);
    // One step named after the ratio the person chose, not after the proportions it brings along.
    if (manager && manager->isUndoRegistrationEnabled() && !manager->isUndoing() && !manager->isRedoing())
        manager->setActionName(QVXExtension::localized(QStringLiteral("aspectRatio")));
    if (manager)
        manager->endUndoGrouping();
    // Shows what the holder kept. A typed 3 by 2 that matches a listed title selects that title
    // and hides the fields.
    selectCurrentRatio();
}

// Not a number stands for an empty or unreadable field; 0 could not, because a typed 0 is handled
// differently.
double LMHolderSettingsPanel::fieldNumber(const TextField *field)
{
    const QVariant value = field->objectValue();
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    return isNumber ? number : std::numeric_limits<double>::quiet_NaN();
}

// Runs for either field and always reads both: 16 and 9 give about 1.78, while 16 beside an empty
// field changes nothing yet.
void LMHolderSettingsPanel::aspectRatioEntered(QObject *)
{
    const double width = fieldNumber(m_ratioWidthTF);
    const double height = fieldNumber(m_ratioHeightTF);
    // A side still empty waits for the person to type it.
    if (m_showingRatio || std::isnan(width) || std::isnan(height))
        return;
    // Two sides that make no ratio change nothing, and the fields show the holder's ratio again;
    // a ratio beyond the holder's bounds is shown as the bound the holder keeps.
    if (width != 0 && height != 0)
        giveHolderRatio(width / height);
    else
        selectCurrentRatio();
}

void LMHolderSettingsPanel::photoTypeSelected(QObject *)
{
    m_holder.setImageType(m_photoTypeButton->indexOfSelectedItem());
}

void LMHolderSettingsPanel::showEffectAddEffectPanel(QObject *)
{
    m_holder.showEffectAddEffectPanel();
}

void LMHolderSettingsPanel::pasteAllEffects(QObject *)
{
    m_holder.pasteAllEffects();
}

void LMHolderSettingsPanel::updatePasteSettingsAcceptance()
{
    if (m_pasteEffectsButton)
        m_pasteEffectsButton->setEnabled(m_holder.acceptsPasteboard());
}

void LMHolderSettingsPanel::flipImage(QObject *)
{
    m_holder.flipImage();
    // Read back from the holder instead of trusting the state the click left on the button.
    if (m_flipButton)
        m_flipButton->setState(m_holder.imageFlipped() ? ButtonState::On : ButtonState::Off);
}
