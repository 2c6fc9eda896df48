/*
 * Keeps the selected id, the delegate's properties, the pop-up and the save control in step.
 * Selecting an id writes the default preset and then the selected one into the delegate, key by
 * key, with verification switched off meanwhile. Calls to verifyChange afterwards compare the
 * delegate with the selected preset and set hasChanges, which in turn decides whether the save
 * control's update segment is enabled. Saving reads the known keys back from the delegate and
 * either replaces the selected preset's values or opens the name sheet for a new user preset.
 */
#include "Tessarine/expressions/VXPresetController.h"

#include "Tessarine/expressions/VXPresetUpdatable.h"
#include "Tessarine/expressions/VXPresets.h"
#include "Tessarine/foundation/ClassBundle.h"
#include "Tessarine/views/ViewClasses.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>

using platform::foundation::UserDefaults;

namespace Tessarine {

namespace {

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool sameObject(const QVariant &a, const QVariant &b)
{
    // Numbers are compared by value whatever their stored type, so an integer 1, a double 1.0 and
    // a true count as the same.
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return a == b;
}

}  // namespace

QString &VXPresetController::selectionDidChangeNotification()
{
    static QString name = QStringLiteral("PresetSelectionDidChange");
    return name;
}

VXPresetController::VXPresetController(QObject *parent)
    : WindowController(QStringLiteral("VXPresetController"), &kQVXBundle(), parent)
{
    registerViewClasses();
}

VXPresetController::~VXPresetController()
{
    // The list is shared and can outlive this controller, so the button is taken off it here; a
    // button that is already destroyed reads as null.
    if (m_popUpButton && m_presets)
        m_presets->unregisterPopUpButton(m_popUpButton);
}

VXPresetPointer VXPresetController::selectedPreset() const
{
    return m_presets ? m_presets->preset(m_selectedId) : nullptr;
}

void VXPresetController::setSelectedId(qint64 id)
{
    // Set before applying, because applying ends in updateSaveButton, which looks up the selected
    // preset by this id. The signal and the notification come last, so listeners find the delegate
    // already updated. Assigning the same id again is not skipped: it reapplies the preset and so
    // discards edits in the delegate.
    m_selectedId = id;
    applyPresetWithId(id);
    if (m_popUpButton)
        m_popUpButton->selectItemWithTag(id);
    // The id is remembered only while the flag under the same key plus "LastUsed" is on; for a key
    // "Look" that flag is "LookLastUsed".
    if (!m_defaultsKey.isEmpty() && UserDefaults::standard().boolForKey(m_defaultsKey + QStringLiteral("LastUsed")))
        UserDefaults::standard().setInteger(id, m_defaultsKey);
    emit selectedIdChanged();
    platform::foundation::NotificationCenter::defaultCenter().post(selectionDidChangeNotification(), this);
}

void VXPresetController::setHasChanges(bool hasChanges)
{
    const bool changed = m_hasChanges != hasChanges;
    m_hasChanges = hasChanges;
    if (changed)
        emit hasChangesChanged();
    // Runs even when the flag is unchanged, since a new selection can switch between a shipped and
    // a user preset, which changes the button as well.
    updateSaveButton();
}

void VXPresetController::setDefaultsKey(const QString &key)
{
    m_defaultsKey = key;
    if (key.isEmpty())
        return;
    const QVariant remembered = UserDefaults::standard().objectForKey(key);
    bool whole = false;
    const qint64 id = remembered.toLongLong(&whole);
    // Only a stored whole number selects a preset: 100003 and 100003.0 do, while 2.5 fails the
    // comparison with its converted value and a text fails isNumber. Otherwise the selection stays
    // as it is.
    if (isNumber(remembered) && whole && double(id) == remembered.toDouble())
        setSelectedId(id);
}

void VXPresetController::setDataDelegate(QObject *delegate)
{
    m_dataDelegate = delegate;
    applySelectedPreset();
}

void VXPresetController::setPresets(std::shared_ptr<VXPresets> presets)
{
    m_presets = std::move(presets);
    if (m_presets) {
        // An id unknown to the new list is replaced by that of its first system preset. If there
        // is none, the old id stays and applying it does nothing.
        if (!m_presets->preset(m_selectedId) && !m_presets->systemPresets().isEmpty())
            setSelectedId(m_presets->systemPresets().first()->id());
        applySelectedPreset();
    }
    if (m_popUpButton && m_presets) {
        m_presets->registerPopUpButton(m_popUpButton);
        m_popUpButton->selectItemWithTag(m_selectedId);
    }
}

void VXPresetController::setPopUpButton(platform::controls::PopUpButton *button)
{
    if (m_popUpButton) {
        if (m_presets)
            m_presets->unregisterPopUpButton(m_popUpButton);
        // Without this, clicks on the former button would go on changing the selection.
        disconnect(m_popUpConnection);
    }
    m_popUpButton = button;
    if (!button)
        return;
    if (m_presets)
        m_presets->registerPopUpButton(button);
    button->selectItemWithTag(m_selectedId);
    // The chosen item's tag is the preset's id.
    m_popUpConnection = connect(button, &platform::controls::PopUpButton::clicked, this, [this, button] {
        if (QAction *item = button->selectedItem())
            setSelectedId(platform::controls::PopUpButton::tag(item));
    });
}

void VXPresetController::setSaveSegmentedButton(platform::controls::SegmentedControl *control)
{
    m_saveSegmentedButton = control;
    if (control) {
        control->setTarget(this);
        // Both segments send this one action; savePresetWithSender tells them apart by the
        // selected segment.
        control->setAction(QStringLiteral("savePresetWithSender:"));
    }
    updateSaveButton();
}

platform::controls::TextField *VXPresetController::nameTextField() const
{
    return outlet<platform::controls::TextField>(QStringLiteral("nameTextField"));
}
platform::controls::Button *VXPresetController::nameSaveButton() const
{
    return outlet<platform::controls::Button>(QStringLiteral("nameSaveButton"));
}
platform::controls::TextField *VXPresetController::saveErrorMessage() const
{
    return outlet<platform::controls::TextField>(QStringLiteral("saveErrorMessage"));
}

void VXPresetController::windowDidLoad()
{
    WindowController::windowDidLoad();
    if (auto *field = nameTextField())
        connect(field, &platform::controls::TextField::textDidChange, this, &VXPresetController::controlTextDidChange);
    for (const char *name : {"nameSaveButton", "cancelButton"})
        if (auto *button = outlet<platform::controls::Button>(QString::fromLatin1(name))) {
            // Both buttons share one action, and their tags become the sheet's return code: 1
            // saves, anything else cancels.
            button->setTarget(this);
            button->setAction(QStringLiteral("endNameSheetWithSender:"));
        }
    if (auto *error = saveErrorMessage())
        error->setHidden(true);
}

void VXPresetController::applySelectedPreset()
{
    applyPresetWithId(m_selectedId);
}

void VXPresetController::applyPresetWithId(qint64 id)
{
    if (!m_presets || !m_dataDelegate)
        return;
    const VXPresetPointer preset = m_presets->preset(id);
    if (!preset)
        return;
    // The default preset goes first, so keys missing from the selected one get a defined value
    // instead of keeping that of the previous selection. With defaults a=1, b=2 and a selected
    // preset of b=5, the delegate ends with a=1, b=5.
    if (const VXPresetPointer defaults = m_presets->defaultPreset())
        applyPreset(defaults, m_dataDelegate);
    applyPreset(preset, m_dataDelegate);
}

void VXPresetController::applyPreset(const VXPresetPointer &preset, QObject *dataDelegate)
{
    if (!m_presets || !preset)
        return;
    // Setting the properties below may make the delegate report changes; with this flag on, both
    // forms of verifyChange return at once, so a half-applied preset is not taken for an edit.
    m_noVerification = true;
    auto *updatable = dynamic_cast<VXPresetUpdatable *>(dataDelegate);
    if (updatable)
        updatable->presetControllerWillSelectPreset(this, preset.get());
    // Known keys are written first, in the list's order, followed by the preset's other keys. Keys
    // the preset lacks are not touched.
    QStringList keys = m_presets->knownKeys();
    for (auto it = preset->preset().constBegin(); it != preset->preset().constEnd(); ++it)
        if (!keys.contains(it.key()))
            keys.append(it.key());
    if (dataDelegate)
        for (const QString &key : std::as_const(keys))
            if (preset->preset().contains(key))
                dataDelegate->setProperty(key.toUtf8().constData(), preset->preset().value(key));
    if (updatable)
        updatable->presetControllerDidSelectPreset(this, preset.get());
    m_noVerification = false;
    setHasChanges(false);
}

void VXPresetController::updateSaveButton()
{
    if (!m_saveSegmentedButton)
        return;
    const VXPresetPointer preset = selectedPreset();
    // Segment 1 overwrites the selected preset, so it stays disabled for a shipped one and for a
    // user preset without changes.
    const bool updatable = !preset || (preset->domain() == VXPresetDomain::user && m_hasChanges);
    m_saveSegmentedButton->setEnabled(updatable, 1);
}

bool VXPresetController::hasChangeForKey(const QString &key, const QVariant &value) const
{
    const VXPresetPointer preset = selectedPreset();
    if (!preset || !m_presets->checkKey(key, m_dataDelegate))
        return false;
    QVariant reference = preset->preset().value(key);
    // A key the preset does not hold is compared with the user defaults instead; if they have no
    // value either, the key counts as changed.
    if (!reference.isValid())
        reference = UserDefaults::standard().objectForKey(key);
    if (!reference.isValid())
        return true;
    const auto factor = m_presets->precisionFactors().constFind(key);
    // Both sides are scaled and rounded before comparing: with a factor of 100, 0.499 and 0.501
    // both become 50 and count as equal, while 0.51 becomes 51 and counts as a change.
    if (factor != m_presets->precisionFactors().constEnd() && isNumber(reference) && isNumber(value))
        return std::round(reference.toDouble() * *factor) != std::round(value.toDouble() * *factor);
    return !sameObject(reference, value);
}

void VXPresetController::verifyChange(const QVariant &value, const QString &key)
{
    if (m_noVerification)
        return;
    // Once there are changes, this value may have gone back to the preset's while others still
    // differ, so all known keys are checked again. Without changes so far, this one key decides.
    if (m_hasChanges)
        verifyChange();
    else if (hasChangeForKey(key, value))
        setHasChanges(true);
}

void VXPresetController::verifyChange()
{
    if (!m_presets || m_noVerification)
        return;
    if (m_dataDelegate)
        for (const QString &key : m_presets->knownKeys()) {
            const QVariant value = m_dataDelegate->property(key.toUtf8().constData());
            // Properties the delegate does not have read as invalid and are passed over. The first
            // difference found settles the result.
            if (value.isValid() && hasChangeForKey(key, value)) {
                setHasChanges(true);
                return;
            }
        }
    setHasChanges(false);
}

QVariantMap VXPresetController::currentValues() const
{
    // Uses the list and the delegate without checking them; savePreset makes sure of both before
    // calling.
    QVariantMap values;
    for (const QString &key : m_presets->knownKeys())
        if (const QVariant value = m_dataDelegate->property(key.toUtf8().constData()); value.isValid())
            values.insert(key, value);
    return values;
}

void VXPresetController::savePresetWithSender(QObject *sender)
{
    // Only segment 0 of the save control creates a preset; any other sender, or a null one,
    // updates the selected preset.
    const bool create = sender && sender == m_saveSegmentedButton && m_saveSegmentedButton->selectedSegment() == 0;
    auto *view = qobject_cast<QWidget *>(sender);
    savePreset(create, view ? view->window() : nullptr);
}

void VXPresetController::savePreset(bool create, QWidget *sheetHost, std::function<void()> completion)
{
    if (!m_presets || !m_dataDelegate)
        return;
    const QVariantMap values = currentValues();  // taken now, before any sheet
    if (!create) {
        if (const VXPresetPointer preset = selectedPreset())
            preset->setPreset(values);
        setHasChanges(false);
        if (completion)
            completion();
        return;
    }
    if (!window())
        return;
    // Stays disabled until controlTextDidChange sees a name that is neither empty nor taken.
    if (auto *save = nameSaveButton())
        save->setEnabled(false);
    if (!sheetHost)
        return;
    beginSheet(sheetHost, [this, values, completion](int returnCode) {
        auto *field = nameTextField();
        // A cancelled sheet ends here, without a new preset and without calling the completion.
        if (returnCode != 1 || !field || !m_presets)
            return;
        auto preset = std::make_shared<VXPreset>(field->stringValue(), std::nullopt, values, VXPresetDomain::user);
        // The preset has to be in the list before its id is selected, as selecting looks it up
        // there to apply it.
        m_presets->addUserPreset(preset);
        setSelectedId(preset->id());
        setHasChanges(false);
        if (completion)
            completion();
    });
}

void VXPresetController::endNameSheetWithSender(QObject *sender)
{
    // A null sender gives 0, which the sheet's handler treats as cancelled.
    if (isSheet())
        endSheet(sender ? sender->property("tag").toInt() : 0);
}

void VXPresetController::controlTextDidChange()
{
    auto *field = nameTextField();
    auto *save = nameSaveButton();
    auto *error = saveErrorMessage();
    bool taken = false;
    bool saveable = false;
    // An empty name disables saving without showing the error; a name already used by a user
    // preset does both.
    if (field && !field->stringValue().isEmpty() && m_presets) {
        taken = m_presets->hasUserPreset(field->stringValue());
        saveable = !taken;
    }
    if (save)
        save->setEnabled(saveable);
    if (error)
        error->setHidden(!taken);
}

}  // namespace Tessarine
