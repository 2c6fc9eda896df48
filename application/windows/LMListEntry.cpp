/*
 * Connects one holder to its row in the list, in both directions. Changes announced by the holder
 * refresh the row's title, subtitle, icon and height, while renaming, removing and marking in the
 * row are passed to the holder or its theme. Selecting the row fetches the holder's settings view,
 * opens it and makes a placeholder active. Marking takes two steps: markEntry posts a request, and
 * the row's mark changes when the theme's answer arrives.
 */
#include "application/windows/LMListEntry.h"

#include "application/holders/LMBasicImageholderView.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMThemeController.h"

#include "library/browsers/VXListEntryViewDelegate.h"
#include "library/browsers/VXRowView.h"
#include "library/controls/VXButton.h"
#include "library/controls/VXDragButton.h"
#include "library/resources/LocalizedText.h"

using platform::foundation::Notification;
using platform::foundation::NotificationCenter;

LMListEntry::LMListEntry(std::shared_ptr<LMBasicImageholderView> holder, std::uint64_t features, QWidget *parent)
    : VXOpenableListEntryView(true, features, parent)
{
    // The plain pointer is taken before the move, which leaves the shared pointer empty. It is
    // needed below as the object whose notifications are observed.
    LMBasicImageholderView *view = holder.get();
    setContext(std::move(holder));
    setCommandHandler(QStringLiteral("markEntry:"), [this](QObject *sender) { markEntry(sender); });
    // The remove button asks the theme, which removes the holder as one undo step and shows the
    // list without its row.
    setCommandHandler(QStringLiteral("removeEntry:"), [this](QObject *) {
        if (LMBasicImageholderView *holder = imageView(); holder && holder->theme())
            holder->theme()->deleteHolder(holder);
    });
    // Called again here because a call from the base constructor cannot reach this class's
    // override, and the holder was not yet set at that time.
    applyFeatures();
    if (VXRowViewDelegate *rowDelegate = rowView()->delegate())
        rowDelegate->changedTitle = [this](VXRowView *, const QString &title) { rowChangedTitle(title); };
    updateImageViewSettings();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    m_observers.push_back(center.addObserver(LMBasicImageholderView::imageViewChangedNotification, view,
                                             [this](const Notification &) { updateImageViewSettings(); }));
    // The theme posts about its holders by their LMHolder address.
    const void *listed = static_cast<const LMHolder *>(view);
    // A class with several bases can have its LMHolder part at a different address from the view
    // itself. Notifications are matched by address, so observing the plain view pointer could miss
    // the theme's answers.
    m_observers.push_back(center.addObserver(LMThemeController::markEntryNotification, listed,
                                             [this](const Notification &) { rowView()->setIsMarked(true); }));
    m_observers.push_back(center.addObserver(LMThemeController::unMarkEntryNotification, listed,
                                             [this](const Notification &) { rowView()->setIsMarked(false); }));
}

LMListEntry::~LMListEntry()
{
    // The observers capture this row, so they are removed before it goes; a later notification
    // would otherwise call into a destroyed object.
    for (const auto token : m_observers)
        NotificationCenter::defaultCenter().removeObserver(token);
    // The settings panel is the holder's: its effect list and that list's undo steps outlive a
    // row rebuilt for a new order.
    takeContentView();
}

LMBasicImageholderView *LMListEntry::imageView() const
{
    // Null when the row has no context or one of another kind, which is why the callers test the
    // result.
    return qobject_cast<LMBasicImageholderView *>(context());
}

void LMListEntry::applyFeatures()
{
    // The base class goes first so that the row's buttons are set up before they are adjusted. A
    // button can be absent, hence the test on each.
    VXOpenableListEntryView::applyFeatures();
    LMBasicImageholderView *holder = imageView();
    if (!holder)
        return;
    const bool text = holder->isTextHolder();
    if (VXButton *remove = rowView()->removeButton())
        remove->setToolTip(QStringLiteral("DeleteElementTip"));
    if (VXDragButton *drag = rowView()->dragButton())
        drag->setToolTip(QStringLiteral("DragElementTip"));
    if (VXButton *mark = rowView()->markButton()) {
        mark->setTarget(this);
        mark->setAction(QStringLiteral("markEntry:"));
        mark->setToolTip(text ? QStringLiteral("TextEntryMarkTip") : QStringLiteral("ImageEntryMarkTip"));
        mark->setHint(QVXExtension::localized(text ? QStringLiteral("TextEntryMarkHint")
                                                   : QStringLiteral("ImageEntryMarkHint")));
    }
}

void LMListEntry::updateImageViewSettings()
{
    LMBasicImageholderView *holder = imageView();
    if (!holder)
        return;
    // The height test that follows rounds the holder's height because widget heights are whole
    // numbers: 200.4 matches a container of 200. Unrounded, the two would differ on every refresh
    // and ask for a new layout each time.
    setTitle(holder->settingsTitle());
    setSubtitle(holder->settingsSubtitle());
    rowView()->setIcon(holder->settingsIcon());
    // Settings that grew or shrank while open are shown at once.
    if (selected() && delegate() && m_detailContainer && m_detailContainer->height() != qRound(holder->settingsHeight()))
        delegate()->listEntryNeedUpdate(this, true);
}

void LMListEntry::needsUpdate(QObject *, bool instant)
{
    updateImageViewSettings();
    if (selected() && delegate())
        delegate()->listEntryNeedUpdate(this, instant);
}

double LMListEntry::preferredHeight() const
{
    LMBasicImageholderView *holder = imageView();
    // An open row with settings 200 high asks for 200 + 58 = 258. A selected row without a holder
    // falls back to the closed height.
    if (selected() && holder)
        return holder->settingsHeight() + settingsMargin;
    return VXOpenableListEntryView::preferredHeight();
}

void LMListEntry::setSelected(bool selected)
{
    // Only a real change goes on. The content is fetched before the base class opens the row, so
    // there is something to show, and the placeholder's active state follows last; holders of
    // other kinds are skipped by the cast.
    if (selected == this->selected())
        return;
    if (selected)
        fetchContentView();
    VXOpenableListEntryView::setSelected(selected);
    if (auto *placed = qobject_cast<LMPlaceholderView *>(imageView()))
        placed->setIsActive(selected);
}

void LMListEntry::fetchContentView()
{
    if (contentView())
        return;
    if (LMBasicImageholderView *holder = imageView())
        setContentView(holder->settingsView());
}

void LMListEntry::rowChangedTitle(const QString &title)
{
    if (LMBasicImageholderView *holder = imageView())
        holder->setDisplayName(title);
    // The title is read back from the holder, so the row shows the name the holder settled on,
    // which matters when the typed title was empty.
    updateImageViewSettings();
}

void LMListEntry::markEntry(QObject *)
{
    LMBasicImageholderView *holder = imageView();
    if (!holder || !holder->theme())
        return;
    // The present mark decides the request: a marked row asks to be unmarked. The holder is stored
    // as LMHolder* explicitly, since a QVariant hands a pointer back under the type it was stored
    // with.
    const QString name = rowView()->isMarked() ? LMThemeController::shouldUnMarkEntryNotification
                                               : LMThemeController::shouldMarkEntryNotification;
    NotificationCenter::defaultCenter().post(
        name, holder->themeObject(), {{LMThemeController::markedHolderKey, QVariant::fromValue<LMHolder *>(holder)}});
}
