/*
 * Models one row of a list that opens to show a detail area and closes again, and forwards what
 * the user does with it to a delegate. The layout code brackets a height change with
 * layoutWillChange() and layoutDidChange(); the first moves the row to opening or closing, the
 * second to open or closed once the height has arrived. Both go through setState(), which reports
 * the step. Commands such as copy or drag are registered by name in the constructor and end in
 * delegate calls, which are skipped without a delegate.
 */
#include "library/browsers/VXListEntryView.h"

#include "library/browsers/VXListEntryViewDelegate.h"
#include "library/controls/VXDragButton.h"
#include "library/resources/LocalizedText.h"
#include "platform/foundation/Log.h"

#include <cmath>

using platform::appkit::View;

VXListEntryView::VXListEntryView(std::uint64_t features, QWidget *parent) : View(parent), m_features(features)
{
    setGeometry(0, 0, 349, int(headerHeight));
    setCommandHandler(QStringLiteral("removeEntry:"), [this](QObject *) { removeEntry(); });
    setCommandHandler(QStringLiteral("dragEntry:"), [this](QObject *sender) { dragEntry(sender); });
    setCommandHandler(QStringLiteral("copy:"), [this](QObject *) { copy(); });
    setCommandHandler(QStringLiteral("paste:"), [this](QObject *) { paste(); });
    setupDetailContainer();
}

VXListEntryView::~VXListEntryView() = default;

void VXListEntryView::setFeatures(std::uint64_t features)
{
    if (features == m_features)
        return;
    m_features = features;
    applyFeatures();
}

void VXListEntryView::applyFeatures() {}

void VXListEntryView::setupDetailContainer()
{
    resize(width(), int(preferredHeight()));
    m_detailContainer = new View(this);
    // The container starts right below the header with height 0, so it adds nothing to
    // preferredHeight() until it is given content.
    m_detailContainer->setGeometry(0, height(), width(), 0);
}

double VXListEntryView::preferredHeight() const
{
    const double detail = m_detailContainer ? m_detailContainer->height() : 0;
    // The detail counts only while selected: with 120 of detail, a selected row wants the header
    // plus 120, a hovered one just the header.
    return m_selected ? headerHeight + detail : headerHeight;
}

void VXListEntryView::setDelegate(VXListEntryViewDelegate *delegate)
{
    m_delegate = delegate;
    // This is null when the delegate is not also a QObject.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

bool VXListEntryView::isSettled() const
{
    // Widget heights are whole numbers while the preferred height may not be, so a difference
    // below one half counts as arrived.
    return std::lround(height() - preferredHeight()) == 0;
}

void VXListEntryView::layoutWillChange()
{
    // Hovering is enough to start opening, but layoutDidChange() declares the row open only when
    // it is selected. A row that is merely hovered therefore stays in opening.
    if (m_selected || m_hovered) {
        if (m_state != open)
            setState(opening);
    } else if (m_state != closed) {
        setState(closing);
    }
}

void VXListEntryView::layoutDidChange()
{
    // While the height is still on its way no final state is reported.
    if (!isSettled())
        return;
    if (m_selected)
        setState(open);
    else if (!m_hovered)
        setState(closed);
    updateTrackingAreas();
}

void VXListEntryView::setState(int state)
{
    if (state == m_state)
        return;
    // Stored before the delegate is told, and also without one, so that a delegate asking back
    // sees the new state and each transition is reported once.
    m_state = state;
    auto *list = delegate();
    if (!list)
        return;
    switch (state) {
    case closed: list->entryDidClose(this); break;
    case opening: list->entryWillOpen(this); break;
    case open: list->entryDidOpen(this); break;
    case closing: list->entryWillClose(this); break;
    default: break;
    }
}

void VXListEntryView::setTitle(const QString &title)
{
    m_title = QVXExtension::localizedForTable(title, QStringLiteral("Controls"));
    setNeedsDisplay();
}

void VXListEntryView::needsUpdate(QObject *, bool instant)
{
    // Requests from a row that is not selected are dropped.
    if (m_selected && delegate())
        delegate()->listEntryNeedUpdate(this, instant);
}

void VXListEntryView::enableEntry(bool on)
{
    if (delegate())
        delegate()->listEntryEnableDidChange(this, on);
}

void VXListEntryView::removeEntry()
{
    if (delegate())
        delegate()->removeListEntry(this);
}

void VXListEntryView::dragEntry(QObject *sender)
{
    auto *handle = qobject_cast<VXDragButton *>(sender);
    // Distance and state of the drag are read from the sender, so any other kind of object cannot
    // be served.
    if (!handle) {
        platform::foundation::Log::warning(QStringLiteral("Dragged by something not a VXDragButton"));
        return;
    }
    // The last argument is true once the handle has been released, which marks the end of the
    // drag.
    if (delegate())
        delegate()->dragListEntry(this, handle->lastDragDistance(), handle->dragState() == VXDragButton::released);
}

void VXListEntryView::copy()
{
    if (delegate())
        delegate()->copyListEntry(this);
}

void VXListEntryView::paste()
{
    if (delegate())
        delegate()->pasteListEntry(this);
}

QString VXListEntryView::description() const
{
    // The meta-object gives the class name of the actual object, so Q_OBJECT subclasses show their
    // own.
    return QStringLiteral("%1: %2").arg(QString::fromLatin1(metaObject()->className()), m_title);
}
