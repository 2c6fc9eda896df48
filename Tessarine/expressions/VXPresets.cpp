/*
 * Keeps a shipped and a user list of presets in memory, with the user's list mirrored in a file
 * and both shown in registered pop-up buttons. Construction reads both files and starts observing
 * the loaded user presets; later their change and delete notifications drive saving and removal.
 * Adding and removing a preset both end with the buttons refilled, the list change posted and the
 * whole user file rewritten. A user file that exists but does not read sets a flag at load, and
 * the next save moves that file aside before writing.
 */
#include "Tessarine/expressions/VXPresets.h"

#include "Tessarine/controls/VXColorPopUpButton.h"
#include "Tessarine/expressions/PropertyListText.h"
#include "platform/controls/PopUpButton.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace Tessarine {

using platform::controls::PopUpButton;
using platform::foundation::Bundle;
using platform::foundation::Log;
using platform::foundation::NotificationCenter;
using platform::foundation::PropertyList;

namespace {

const QString kListExtension = QStringLiteral("plist");

// The list of a list file: none unless the root is an array of dictionaries only.
std::optional<QVariantList> readList(const QString& path)
{
    const std::optional<QVariant> root = PropertyList::readFile(path);
    if (!root || root->typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = root->toList();
    // An empty array passes, because all_of holds when there are no elements. So a saved list
    // without presets reads as an empty list and not as an unreadable file.
    const bool allDictionaries = std::all_of(list.cbegin(), list.cend(), [](const QVariant& element) {
        return element.typeId() == QMetaType::QVariantMap;
    });
    if (!allDictionaries)
        return std::nullopt;
    return list;
}

// "<data folder>/<CFBundleName>", else "<data folder>/QVX" with a warning.
QString userListFolder(const Bundle& bundle)
{
    const QVariant bundleName = bundle.infoDictionary().value(QStringLiteral("CFBundleName"));
    QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty bundle name must not pass: the path would then end in "/", and the list files would
    // land directly in the data folder that programs share.
    if (bundleName.typeId() == QMetaType::QString && !bundleName.toString().isEmpty() && !dataFolder.isEmpty())
        return dataFolder + QLatin1Char('/') + bundleName.toString();
    Log::warning(QStringLiteral("Preset could not be stored in default folder"));
    // writableLocation gives an empty string when it can't determine the location, and the path
    // would then start at the file system root.
    if (dataFolder.isEmpty())
        dataFolder = QDir::homePath() + QStringLiteral("/.local/share");
    return dataFolder + QStringLiteral("/QVX");
}

} // namespace

VXPresets::VXPresets(const QString& name, const QStringList& knownKeys, const QHash<QString, double>& precisionFactors,
                     const Bundle& bundle)
    : m_name(name), m_knownKeys(knownKeys), m_precisionFactors(precisionFactors)
{
    // A missing or unreadable shipped list leaves the system presets empty and does not stop the
    // user's list from loading.
    if (const std::optional<QString> path = bundle.pathForResource(name, kListExtension)) {
        if (const std::optional<QVariantList> list = readList(*path))
            m_systemPresets = presets(*list, VXPresetDomain::system);
    }
    loadUserPresets(userListFolder(bundle));
}

void VXPresets::loadUserPresets(const QString& folder)
{
    // The path is set even when no file exists yet, because saveUserPresets writes to it later.
    m_userPresetPath = folder + QLatin1Char('/') + m_name + QLatin1Char('.') + kListExtension;
    if (const std::optional<QVariantList> list = readList(m_userPresetPath)) {
        m_userPresets = presets(*list, VXPresetDomain::user);
    } else {
        // Separates the two reasons for a failed read: a missing file leaves the flag false, while
        // a file with, say, a dictionary as its root sets it.
        m_userFileUnreadable = QFileInfo::exists(m_userPresetPath);
        QDir().mkpath(folder); // a failure shows when the list is saved
    }
    // Only user presets are observed here, so a change notification from a shipped preset causes
    // no save.
    for (const VXPresetPointer& preset : std::as_const(m_userPresets))
        observe(preset);
}

QList<VXPresetPointer> VXPresets::presets(const QVariantList& dictionaries, VXPresetDomain domain)
{
    QList<VXPresetPointer> result;
    for (const QVariant& dictionary : dictionaries) {
        // A dictionary that gives no preset is skipped and the rest still load, so a position in
        // the result can be lower than the position in the file.
        if (VXPresetPointer preset = VXPreset::fromDictionary(dictionary.toMap(), domain))
            result.append(preset);
        else
            Log::warning(QStringLiteral("Broken preset ") + propertyListText(dictionary));
    }
    return result;
}

bool VXPresets::checkKey(const QString&, const QObject*) const
{
    return true;
}

qsizetype VXPresets::index(qint64 id) const
{
    // Held in a local because allPresets builds a new list at each call, and the iterators
    // compared and subtracted below must belong to the same one. With 3 shipped presets, the first
    // user preset gets position 3.
    const QList<VXPresetPointer> all = allPresets();
    const auto found = std::find_if(all.cbegin(), all.cend(), [id](const VXPresetPointer& preset) {
        return preset->id() == id;
    });
    return found == all.cend() ? -1 : found - all.cbegin();
}

VXPresetPointer VXPresets::preset(qint64 id) const
{
    const qsizetype position = index(id);
    return position < 0 ? nullptr : allPresets().at(position);
}

bool VXPresets::hasUserPreset(const QString& name) const
{
    return std::any_of(m_userPresets.cbegin(), m_userPresets.cend(),
                       [&name](const VXPresetPointer& preset) { return preset->name() == name; });
}

void VXPresets::addUserPreset(const VXPresetPointer& preset)
{
    // The preset joins the list before the buttons are refilled and the change is posted, so
    // receivers already find it in the list and the registered buttons updated.
    m_userPresets.append(preset);
    observe(preset);
    refillButtons();
    NotificationCenter::defaultCenter().post(listDidChangeNotification, this);
    saveUserPresets();
}

void VXPresets::updatePopUpButton(PopUpButton* button) const
{
    // The tag, not the item: removing the items deletes it.
    const QAction* selected = button->selectedItem();
    // Remembered apart from the tag, so that a button without a selection is not given one at the
    // end.
    const bool hadSelection = selected != nullptr;
    const qint64 selectedTag = PopUpButton::tag(selected);
    button->removeAllItems();
    const auto addItems = [button](const QList<VXPresetPointer>& presets) {
        // Line breaks in a title become spaces, and the preset's id becomes the tag by which the
        // selection is found again.
        for (const VXPresetPointer& preset : presets)
            button->addItemWithTitle(preset->title().replace(QLatin1Char('\n'), QLatin1Char(' ')), preset->id());
    };
    addItems(m_systemPresets);
    if (!m_systemPresets.isEmpty() && !m_userPresets.isEmpty())
        button->addSeparatorItem();
    addItems(m_userPresets);
    if (hadSelection)
        button->selectItemWithTag(selectedTag);
}

void VXPresets::registerPopUpButton(PopUpButton* button)
{
    // Without the check for a second registration the button would be refilled twice at every
    // change.
    if (!button || m_popUpButtons.contains(button))
        return;
    // Switched on before the button is filled, so the setting already holds when the items are
    // added.
    if (auto* colorButton = qobject_cast<VXColorPopUpButton*>(button))
        colorButton->setLocalized(true);
    m_popUpButtons.append(button);
    updatePopUpButton(button);
}

void VXPresets::unregisterPopUpButton(PopUpButton* button)
{
    // Takes no items out of the button; it only stops being refilled when the list changes.
    m_popUpButtons.removeOne(button);
    if (auto* colorButton = qobject_cast<VXColorPopUpButton*>(button))
        colorButton->setLocalized(false);
}

bool VXPresets::saveUserPresets()
{
    // Must come before the write, which goes to the same path and would replace the unreadable
    // file.
    if (!keepUnreadableFile()) {
        Log::warning(QStringLiteral("Could not write user Presets!"));
        return false;
    }
    QVariantList list;
    // The whole list is written each time, in list order. After a failed write the presets are
    // still in memory, so the next save tries again with all of them.
    for (const VXPresetPointer& preset : std::as_const(m_userPresets))
        list.append(preset->dictionary());
    if (!PropertyList::writeFile(m_userPresetPath, list)) {
        Log::warning(QStringLiteral("Could not write user Presets!"));
        return false;
    }
    return true;
}

bool VXPresets::keepUnreadableFile()
{
    if (!m_userFileUnreadable)
        return true;
    const QString keptPath = m_userPresetPath + QStringLiteral(".unreadable");
    // QFile::rename does not overwrite, so a copy kept earlier has to go first.
    QFile::remove(keptPath);
    // A failed rename matters only while the file is still there; if it has vanished since
    // loading, there is nothing left to keep. On a real failure the flag stays set, so the next
    // save tries again.
    if (!QFile::rename(m_userPresetPath, keptPath) && QFileInfo::exists(m_userPresetPath))
        return false;
    Log::warning(QStringLiteral("Unreadable user presets kept as ") + keptPath);
    m_userFileUnreadable = false;
    return true;
}

void VXPresets::observe(const VXPresetPointer& preset)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // The callback is stored in the notification center; a strong pointer in it would keep the
    // preset alive for as long as it is observed.
    const std::weak_ptr<VXPreset> weakPreset = preset;
    center.addObserver(VXPreset::presetDidChangeNotification, preset.get(),
                       [this](const platform::foundation::Notification&) { saveUserPresets(); }, this);
    center.addObserver(VXPreset::presetShouldDeleteNotification, preset.get(),
                       [this, weakPreset](const platform::foundation::Notification&) { removePreset(weakPreset); },
                       this);
}

void VXPresets::removePreset(const std::weak_ptr<VXPreset>& weakPreset)
{
    // The strong pointer lasts until the method ends. The list may hold the last other reference,
    // and the preset's address is still needed after it leaves the list.
    const VXPresetPointer preset = weakPreset.lock();
    if (!preset)
        return;
    m_userPresets.removeOne(preset);
    // Ends both observations of the preset, so a later change to it no longer rewrites the file.
    NotificationCenter::defaultCenter().removeObserver(this, QString(), preset.get());
    saveUserPresets();
    refillButtons();
    NotificationCenter::defaultCenter().post(listDidChangeNotification, this);
}

void VXPresets::refillButtons()
{
    // A QPointer turns null when its button is destroyed. Such entries go first, because
    // updatePopUpButton uses its argument without a check.
    m_popUpButtons.removeAll(nullptr);
    for (const QPointer<PopUpButton>& button : std::as_const(m_popUpButtons))
        updatePopUpButton(button);
}

} // namespace Tessarine
