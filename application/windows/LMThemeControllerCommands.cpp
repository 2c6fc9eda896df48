// The editing commands of the menus and the tool bar on the selected holder, the validation of
// their items, and the holder list's undoable insertions and removals.
#include "application/windows/LMThemeController.h"

#include "application/package/LMKeptHolder.h"
#include "application/editing/LMMenuCommand.h"
#include "application/holders/LMTextholderView.h"
#include "application/windows/LMWindowController.h"

#include "library/effects/VXEffectsCatalog.h"
#include "library/resources/LocalizedText.h"
#include "platform/appkit/Menu.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/LayoutConstraint.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/SplitterMemory.h"
#include "platform/controls/TextView.h"
#include "platform/controls/WindowUndo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>

using platform::foundation::NotificationCenter;

namespace {

// Gives null for a null holder as well as for one of another kind, so callers can pass
// selectedHolder() unchecked.
LMBasicImageholderView *imageHolder(LMHolder *holder)
{
    return dynamic_cast<LMBasicImageholderView *>(holder);
}

// The title a holder shows in its row and its settings.
QString settingsTitle(LMHolder *holder)
{
    // A kept holder goes by the background's title too; a holder that is neither of these nor an
    // image view has an empty one.
    if (dynamic_cast<LMCanvasView *>(holder) || dynamic_cast<LMKeptHolder *>(holder))
        return LMCanvasView::backgroundTitle();
    if (LMBasicImageholderView *image = imageHolder(holder))
        return image->displayName();
    return QString();
}

// A format with "%@" placeholders filled in order; the values are taken as they are.
QString filled(const QString &format, const QStringList &values)
{
    // "Merge '%@' onto '%@'" with "Photo" and "Sky" gives "Merge 'Photo' onto 'Sky'". Only the
    // format is searched, so a "%@" inside a title stays as it is.
    QString result;
    qsizetype next = 0;
    qsizetype from = 0;
    for (qsizetype at = format.indexOf(QStringLiteral("%@")); at >= 0; at = format.indexOf(QStringLiteral("%@"), from)) {
        // QStringList::value() gives an empty string past the end, so a format with more places
        // than values is still filled.
        result += format.mid(from, at - from) + values.value(next++);
        from = at + 2;
    }
    return result + format.mid(from);
}

QString localizedTip(const QString &key)
{
    return QVXExtension::localized(key);
}

using MenuState = platform::appkit::Menu::State;

void setState(QAction *item, bool on)
{
    platform::appkit::Menu::setState(item, on ? MenuState::On : MenuState::Off);
}

}  // namespace

// Prefers the canvas view and falls back on m_canvas while there is none. The two can be different
// objects, which is why code that asks whether a holder is the canvas compares it with both.
LMHolder *LMThemeController::canvasHolder() const
{
    if (m_canvasView)
        return m_canvasView.data();
    return m_canvas.get();
}

// Returns the selection only if it is the canvas or still in the list, and null otherwise. Other
// methods should go through this and not use m_selectedHolder directly, as that pointer may
// outlive its holder.
LMHolder *LMThemeController::selectedHolder() const
{
    // A holder that left the list may be gone: it is compared, never followed.
    if (m_selectedHolder == canvasHolder() || m_selectedHolder == m_canvas.get()
        || indexForPlaceholder(m_selectedHolder) != notFound)
        return m_selectedHolder;
    return nullptr;
}

// The canvas is row 0, and the holders of the list begin at row fixed, so m_holders has the holder
// of a row at index row - fixed. Higher rows lie nearer the front.
qsizetype LMThemeController::selectedRow() const
{
    if (!m_selectedHolder)
        return notFound;
    if (m_selectedHolder == canvasHolder() || m_selectedHolder == m_canvas.get())
        return 0;
    return indexForPlaceholder(m_selectedHolder);
}

// Tells whether the item is enabled and, on the way, brings its title, tick and tooltip up to
// date. Its conditions should be kept in step with the checks in the commands themselves, which
// can also be called without a menu.
bool LMThemeController::validateMenuItem(QAction *item)
{
    const QString action = LMMenuCommand::commandOf(item);
    LMHolder *holder = selectedHolder();
    const qsizetype row = selectedRow();
    const bool selected = holder && row != notFound;
    // Counts rows, not holders: with three holders in the list the last row is fixed + 2, which is
    // count - 1.
    const qsizetype count = fixed + static_cast<qsizetype>(m_holders.size());
    // These three are null without a valid selection, so the branches below need to test only the
    // pointer. A text is an image holder too, and then both image and text are set.
    auto *image = selected ? imageHolder(holder) : nullptr;
    auto *text = selected ? dynamic_cast<LMTextholderView *>(holder) : nullptr;
    auto *placed = selected ? dynamic_cast<LMPlaceholderView *>(holder) : nullptr;

    // The canvas is never removed, copied or duplicated.
    static const QStringList holderCommands = {QStringLiteral("deletePlaceholder:"), QStringLiteral("delete:"),
                                               QStringLiteral("copy:"), QStringLiteral("cut:"),
                                               QStringLiteral("duplicate:")};
    // Row 0 counts as selected, so the comparison with fixed is what keeps the canvas out.
    if (holderCommands.contains(action))
        return selected && row >= fixed;
    if (action == QStringLiteral("addEffect:") || action == QStringLiteral("addEffectFromMenu:"))
        return image != nullptr;
    // A text shows its words, not an image of the person's: there is none to remove, as there is
    // none to load.
    if (action == QStringLiteral("removePlaceholderImage:"))
        return image && !text;
    // The holder at row fixed is already at the back and has nothing to pass.
    if (action == QStringLiteral("moveHolderBackward:") || action == QStringLiteral("moveHolderToBack:"))
        return selected && row >= fixed + 1;
    if (action == QStringLiteral("moveHolderForward:") || action == QStringLiteral("moveHolderToFront:"))
        return selected && row >= fixed && row < count - 1;
    if (action == QStringLiteral("copyAllEffects:"))
        return image && image->canCopyEffects();
    if (action == QStringLiteral("pasteAllEffects:"))
        return image && image->acceptsPasteboard();
    if (action == QStringLiteral("showImageLoadDialog:") || action == QStringLiteral("showImageCatalog:"))
        return image && !text;
    if (action == QStringLiteral("mergePlaceholder:")) {
        // Merging needs another holder directly beneath, so the lowest one does not qualify. At
        // row fixed + 1 the index row - fixed - 1 is 0, the first holder; the condition keeps it
        // from going below that.
        const bool enabled = selected && row > fixed;
        if (enabled)
            item->setText(filled(QVXExtension::localized(QStringLiteral("Merge '%@' onto '%@'")),
                                 {settingsTitle(holder), settingsTitle(m_holders.at(static_cast<size_t>(row - fixed - 1)).get())}));
        else
            item->setText(QVXExtension::localized(QStringLiteral("Merge Placeholders")));
        // The title was set in both cases, because the item would otherwise go on showing the
        // names of an earlier selection.
        return enabled;
    }
    if (action == QStringLiteral("toggleToolbar:")) {
        setState(item, m_toolbarOpen);
        return true;
    }
    if (action == QStringLiteral("toggleThemeProtection:")) {
        // The tick follows isEditable() and not the m_isProtected flag that the command flips, so
        // it shows whether the theme can be edited at this moment.
        setState(item, !isEditable());
        item->setToolTip(m_toolbarOpen ? localizedTip(QStringLiteral("EditModeIsUnprotectedToolTip")) : QString());
        return true;
    }
    if (action == QStringLiteral("togglePlaceholderProtection:")) {
        // The holder is asked only when selected is true, as it may be null otherwise.
        setState(item, selected && !holder->isEditable());
        item->setToolTip(selected && !m_isProtected ? localizedTip(QStringLiteral("ThemeIsUnprotectedToolTip")) : QString());
        return selected;
    }
    if (action == QStringLiteral("toggleTextAutoAdapt:")) {
        setState(item, text && text->autoAdjust());
        item->setToolTip(text ? localizedTip(QStringLiteral("TextAudoAdaptToolTip")) : QString());
        return text != nullptr;
    }
    if (action == QStringLiteral("toggleImageholderFlip:")) {
        setState(item, image && image->imageFlipped());
        return image != nullptr;
    }
    if (action == QStringLiteral("toggleContentEditing:")) {
        setState(item, placed && placed->contentEditing());
        return placed != nullptr;
    }
    if (action == QStringLiteral("toggleAutoTransparency:")) {
        setState(item, platform::foundation::UserDefaults::standard().boolForKey(LMWindowController::autoTransparencyKey));
        item->setToolTip(localizedTip(QStringLiteral("AutoTransparencyToolTip")));
        return true;
    }
    // Either content is enough, since paste() falls back on a photo when there is no holder.
    if (action == QStringLiteral("paste:"))
        return clipboardHoldsPlaceholder() || clipboardHoldsPhoto();
    // Commands not named above are left enabled.
    return true;
}

void LMThemeController::removePlaceholderImage(QObject *)
{
    if (LMBasicImageholderView *image = imageHolder(selectedHolder()))
        image->removeImage();
}

void LMThemeController::toggleTextAutoAdapt(QObject *)
{
    // The row is checked along with the cast, as in the commands below, so that only a holder with
    // a row in this theme is changed.
    if (auto *text = dynamic_cast<LMTextholderView *>(selectedHolder()); text && selectedRow() != notFound)
        text->setAutoAdjust(!text->autoAdjust());
}

void LMThemeController::toggleThemeProtection(QObject *)
{
    setIsProtected(!m_isProtected);
}

void LMThemeController::togglePlaceholderProtection(QObject *)
{
    LMBasicImageholderView *image = imageHolder(selectedHolder());
    if (!image || selectedRow() == notFound)
        return;
    // A placed holder is made inactive first, while its old protection still applies, so it does
    // not stay active across the change.
    if (auto *placed = dynamic_cast<LMPlaceholderView *>(image))
        placed->setIsActive(false);
    image->setIsProtected(!image->isProtected());
}

// Shared by the four reordering commands. Both functions receive the selected row and the row
// count: the first says whether the move makes sense, the second where it leads, and it is called
// only after the first agreed.
void LMThemeController::moveSelected(const std::function<bool(qsizetype, qsizetype)> &allowed,
                                     const std::function<qsizetype(qsizetype, qsizetype)> &target)
{
    const qsizetype row = selectedRow();
    const qsizetype count = fixed + static_cast<qsizetype>(m_holders.size());
    if (row == notFound || row < fixed || !allowed(row, count))
        return;
    const qsizetype to = target(row, count);
    moveHolder(row, to);
    if (m_undoManager) {
        // The undo step remembers rows and not the holder. That holds because undo takes back
        // later changes to the list first, so the rows mean the same again. With three holders,
        // moving row fixed to the front goes to fixed + 2, and undo moves fixed + 2 back to fixed.
        m_undoManager->registerUndo(this, [this, row, to] { moveHolder(to, row); });
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Reorder Element")));
    }
}

void LMThemeController::moveHolderToFront(QObject *)
{
    // The front is the last row, so the holder already there is refused and no empty undo step is
    // registered.
    moveSelected([](qsizetype row, qsizetype count) { return row < count - 1; },
                 [](qsizetype, qsizetype count) { return count - 1; });
}

void LMThemeController::moveHolderForward(QObject *)
{
    moveSelected([](qsizetype row, qsizetype count) { return row < count - 1; },
                 [](qsizetype row, qsizetype) { return row + 1; });
}

void LMThemeController::moveHolderBackward(QObject *)
{
    // Stops at row fixed, so a holder cannot slip beneath the rows reserved before the list.
    moveSelected([](qsizetype row, qsizetype) { return row > fixed; }, [](qsizetype row, qsizetype) { return row - 1; });
}

void LMThemeController::moveHolderToBack(QObject *)
{
    moveSelected([](qsizetype row, qsizetype) { return row > fixed; }, [](qsizetype, qsizetype) { return fixed; });
}

void LMThemeController::toggleToolbar(QObject *)
{
    openToolbar(!m_toolbarOpen);
}

// Opens or closes edit mode from a command, whereas toolbarChangedFixed() takes in a change that
// the bar reports.
void LMThemeController::openToolbar(bool open)
{
    // The window's bar animates and tells this controller back; without one the state is all.
    LMMiniToolbar *bar = m_windowController ? m_windowController->toolbar() : nullptr;
    if (bar)
        bar->setIsOpen(open);
    // Set at once even when there is a bar, so that code running straight after, such as
    // editDescription(), need not wait for the bar's report. That report then sets the same value
    // again.
    setToolbarOpen(open);
}

void LMThemeController::toolbarChangedFixed(LMMiniToolbar *, bool open)
{
    // The new state must be in place before isEditable() is asked below, because the answer is
    // meant for the mode being entered.
    setToolbarOpen(open);
    // Leaving edit mode lets go of a holder that only edit mode let the person hold.
    if (auto *holder = dynamic_cast<LMBasicImageholderView *>(selectedHolder()); !open && holder && !holder->isEditable())
        holder->setIsActive(false);
}

void LMThemeController::editDescription(QObject *)
{
    // Edit mode comes first, then the canvas is made active, and only then is its description
    // field looked up and given the focus. Without a canvas view the command ends after opening
    // the bar.
    openToolbar(true);
    if (!m_canvasView)
        return;
    if (!m_canvasView->isActive())
        m_canvasView->setIsActive(true);
    if (platform::controls::TextView *field = m_canvasView->descriptionView())
        field->setFocus(Qt::OtherFocusReason);
}

void LMThemeController::toggleContentEditing(QObject *)
{
    if (auto *placed = dynamic_cast<LMPlaceholderView *>(selectedHolder()); placed && selectedRow() != notFound)
        placed->setContentEditing(!placed->contentEditing());
}

void LMThemeController::showImageLoadDialog(QObject *)
{
    // Goes through selectedPictureHolder(), so a selected text is passed over here just as its
    // menu item is disabled.
    if (LMBasicImageholderView *image = selectedPictureHolder())
        image->showOpenDialog();
}

void LMThemeController::showImageCatalog(QObject *)
{
    if (LMBasicImageholderView *image = selectedPictureHolder())
        image->showImageCatalog();
}

// The view's counterpart of selectedPictureModel(): null without a selection, for the canvas or
// another holder that is no image view, and for texts, which the first cast lets through.
LMBasicImageholderView *LMThemeController::selectedPictureHolder() const
{
    LMBasicImageholderView *image = selectedRow() != notFound ? imageHolder(selectedHolder()) : nullptr;
    return image && !dynamic_cast<LMTextholderView *>(image) ? image : nullptr;
}

void LMThemeController::toggleAutoTransparency(QObject *)
{
    platform::foundation::UserDefaults &defaults = platform::foundation::UserDefaults::standard();
    const bool on = !defaults.boolForKey(LMWindowController::autoTransparencyKey);
    // Stored before the notification is posted, so an observer that reads the defaults finds the
    // same value as in the details.
    defaults.setBool(on, LMWindowController::autoTransparencyKey);
    // A notification's object names its poster; the new value travels in its details.
    NotificationCenter::defaultCenter().post(LMWindowController::autoTransparencyChangedNotification, this,
                                             {{LMWindowController::autoTransparencyKey, on}});
}

void LMThemeController::toggleImageholderFlip(QObject *)
{
    if (LMBasicImageholderView *image = imageHolder(selectedHolder()); image && selectedRow() != notFound)
        image->flipImage();
}

void LMThemeController::deletePlaceholder(QObject *)
{
    // The row check belongs to the command as well as to the menu item, since the canvas must not
    // be removed however the command is reached.
    const qsizetype row = selectedRow();
    if (row == notFound || row < fixed)
        return;
    deleteHolder(selectedHolder());
}

// Does nothing for a holder outside the list, the canvas included, so no undo step is named
// without a removal. The name is set after the step is registered, and cut() replaces it with its
// own.
void LMThemeController::deleteHolder(LMHolder *holder)
{
    if (indexForPlaceholder(holder) == notFound)
        return;
    removeHolderUndoably(holder);
    if (m_undoManager)
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Remove Element")));
}

// The sender's "tag" property is the position of the effect in the catalog's sorted display names,
// so a tag of 2 picks the third. The menu's tags must therefore follow that same order.
void LMThemeController::addEffectFromMenu(QObject *sender)
{
    LMBasicImageholderView *image = imageHolder(selectedHolder());
    if (!image || selectedRow() == notFound || !sender)
        return;
    const VXEffectsCatalog &catalog = VXEffectsCatalog::sharedEffectsCatalog();
    bool numbered = false;
    const int tag = sender->property("tag").toInt(&numbered);
    // A missing or non-numeric property converts to 0, which alone would pick the first effect;
    // the numbered flag tells the two apart. Tags outside the list are ignored.
    if (!numbered || tag < 0 || tag >= catalog.sortedDisplayNames().size())
        return;
    // The catalog may give no effect for a name, and then nothing is added. Otherwise ownership
    // passes to the holder.
    if (std::unique_ptr<VXEffect> effect = catalog.effectForDisplayName(catalog.sortedDisplayNames().at(tag)))
        image->addEffect(std::move(effect));
}

void LMThemeController::copyAllEffects(QObject *)
{
    if (LMBasicImageholderView *image = imageHolder(selectedHolder()); image && selectedRow() != notFound)
        image->copyAllEffects();
}

void LMThemeController::pasteAllEffects(QObject *)
{
    if (LMBasicImageholderView *image = imageHolder(selectedHolder()); image && selectedRow() != notFound)
        image->pasteAllEffects();
}

// --- Undoable list changes ---

void LMThemeController::insertHolderUndoably(const std::shared_ptr<LMHolder> &holder, qsizetype row)
{
    // Insertion and removal register each other as their undo, so a change can be undone and
    // redone any number of times. The registered step holds a shared pointer, which keeps the
    // holder alive even while it is out of the list.
    insertHolder(holder, row);
    if (m_undoManager)
        m_undoManager->registerUndo(this, [this, holder] { removeHolderUndoably(holder.get()); });
}

void LMThemeController::removeHolderUndoably(LMHolder *holder)
{
    // Row and shared pointer are both taken while the holder is still listed: the row tells undo
    // where to put it back, and the pointer keeps it alive through the removal. A holder without a
    // shared pointer is not this list's, and nothing happens.
    const qsizetype row = indexForPlaceholder(holder);
    const std::shared_ptr<LMHolder> kept = sharedHolder(holder);
    if (!kept)
        return;
    placeholderShouldDelete(holder);
    // Kept for undo, the holder leaves the canvas as if it were gone.
    if (auto *placed = dynamic_cast<LMPlaceholderView *>(kept.get()); placed && placed->parentWidget()) {
        // A Qt parent deletes its children with itself. Without one, the widget's life rests on
        // the shared pointers, so undo can still bring it back after the canvas view has gone. It
        // is hidden first because a widget without a parent counts as a window.
        placed->hide();
        placed->setParent(nullptr);
    }
    // Without an undo manager nothing here holds on to the holder, and it may be destroyed when
    // kept goes out of scope.
    if (m_undoManager)
        m_undoManager->registerUndo(this, [this, kept, row] { insertHolderUndoably(kept, row); });
}

// Makes a holder whose files are looked up in the given bundle and inserts it as one undoable
// step. The caller names that step and selects the holder; the returned pointer does not own it.
LMHolder *LMThemeController::insertNewHolder(const QVariantMap &description, const QString &bundle, qsizetype row)
{
    std::shared_ptr<LMHolder> holder = makeHolder(description, bundle);
    insertHolderUndoably(holder, row);
    return holder.get();
}
