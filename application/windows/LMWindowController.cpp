/*
 * Routes each change of selection through setSelectedView, whether it is called directly or
 * arrives as a notification, and passes the result on to the theme, the canvas, the list and the
 * placeholders' opacity in turn. The views are held as QPointers and checked before use, so one
 * that is unset or already destroyed is skipped. The theme and the scroll view have to be set
 * before awakeFromNib, which ties the observers to the objects it finds at that moment.
 */
#include "application/windows/LMWindowController.h"

#include "application/holders/LMCanvasView.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/windows/LMMiniToolbar.h"
#include "application/windows/LMThemeController.h"

#include "library/browsers/VXListView.h"
#include "platform/appkit/View.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ScrollView.h"

#include "platform/foundation/UserDefaults.h"

#include <QScopedValueRollback>

#include <algorithm>

using platform::foundation::Notification;
using platform::foundation::NotificationCenter;

LMWindowController::LMWindowController(QObject *parent) : QObject(parent) {}

// The observers' lambdas capture this, so they must be gone before the object is.
LMWindowController::~LMWindowController()
{
    stopObserving();
}

// Earlier observers are dropped first, so a second call does not have each notification handled
// twice. The closing viewDidScroll sets the shadow without waiting for a scroll.
void LMWindowController::awakeFromNib()
{
    stopObserving();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    m_observers.push_back(center.addObserver(selectionChangedNotification, m_theme.data(),
                                             [this](const Notification &note) { editSelectionDidChange(note); }));
    m_observers.push_back(center.addObserver(autoTransparencyChangedNotification, nullptr,
                                             [this](const Notification &note) { autoTransparencyDidChange(note); }));
    if (m_placeholderScrollView) {
        platform::controls::ClipView *clip = m_placeholderScrollView->contentView();
        clip->setPostsBoundsChangedNotifications(true);
        m_observers.push_back(center.addObserver(platform::controls::ClipView::boundsDidChangeNotification(), clip,
                                                 [this](const Notification &) { viewDidScroll(); }));
    }
    viewDidScroll();
}

void LMWindowController::stopObserving()
{
    for (const auto token : m_observers)
        NotificationCenter::defaultCenter().removeObserver(token);
    m_observers.clear();
}

// The list's selection handler calls back into this method, so the flag drops such nested
// requests; they are not queued. The rollback resets it on every way out.
void LMWindowController::setSelectedView(LMBasicImageholderView *view)
{
    if (view == m_selectedView || m_isProcessingSelection)
        return;
    const QScopedValueRollback<bool> processing(m_isProcessingSelection, true);
    LMBasicImageholderView *canvasView = m_canvas.data();
    // The canvas too lets go, so that its ring goes with its selection.
    if (LMBasicImageholderView *previous = m_selectedView.data()) {
        // The previous holder gives up the controls layer before the next one takes it, so the two
        // never share it.
        previous->setIsActive(false);
        if (auto *placed = qobject_cast<LMPlaceholderView *>(previous))
            placed->setControlsLayer(nullptr);
    }
    // Stored before the theme is told, so that code asking selectedView() from there already gets
    // the new view.
    m_selectedView = view;
    if (m_theme)
        m_theme->selectionDidChange(view);
    // Null for the canvas, which stays the selected view but is not made active and leaves the
    // canvas without a selected placeholder.
    auto *placeholder = view != canvasView ? qobject_cast<LMPlaceholderView *>(view) : nullptr;
    if (placeholder) {
        placeholder->setIsActive(true);
        if (m_canvas)
            placeholder->setControlsLayer(m_canvas->controlsLayer());
        // The keys (arrows, Delete) reach the holder however it was selected.
        if (placeholder->focusPolicy() != Qt::NoFocus)
            placeholder->setFocus(Qt::OtherFocusReason);
    }
    if (m_canvas)
        m_canvas->setSelectedPlaceholder(placeholder);
    if (m_placeholderList)
        m_placeholderList->setSelectedEntry(m_placeholderList->entryForContext(view));
    updateSelectionTransparencies();
}

// An absent object, or one of another class, ends up as null and so clears the selection.
void LMWindowController::editSelectionDidChange(const Notification &notification)
{
    QObject *object = notification.userInfo().value(selectedObjectKey).value<QObject *>();
    setSelectedView(qobject_cast<LMBasicImageholderView *>(object));
}

void LMWindowController::updateSelectionTransparencies()
{
    if (!m_canvas)
        return;
    // The placeholders on the canvas are the holder list's entries past the canvas itself.
    const bool autoTransparency = platform::foundation::UserDefaults::standard().boolForKey(autoTransparencyKey);
    // With B selected among A, B and C, A and C are dimmed. With the canvas selected all three
    // are, and with no selection or the default off none is.
    for (LMPlaceholderView *placeholder : m_canvas->findChildren<LMPlaceholderView *>(Qt::FindDirectChildrenOnly)) {
        const bool dimmed = autoTransparency && m_selectedView && placeholder != m_selectedView;
        placeholder->setOpacity(dimmed ? dimmedOpacity : 1.0);
    }
}

void LMWindowController::autoTransparencyDidChange(const Notification &)
{
    updateSelectionTransparencies();
}

void LMWindowController::viewDidScroll()
{
    auto *shadow = qobject_cast<platform::appkit::View *>(m_topShadow.data());
    if (!shadow || !m_placeholderScrollView || !m_placeholderList)
        return;
    // The shadow darkens over the first ten points of the list scrolled out above it.
    const double hiddenAbove = m_placeholderScrollView->documentVisibleRect().y();
    // 4 points hidden give 0.4 and 25 give 1; the clamp also keeps a negative offset at 0.
    shadow->setAlphaValue(std::clamp(hiddenAbove / 10, 0.0, 1.0));
}
