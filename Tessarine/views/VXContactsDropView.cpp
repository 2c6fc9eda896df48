#include "Tessarine/views/VXContactsDropView.h"

#include "Tessarine/colour/NSColor+Additions.h"
#include "Tessarine/views/VXContactPickerViewController.h"
#include "Tessarine/views/VXContactsDropViewDelegate.h"
#include "platform/appkit/DragAndDrop.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/controls/Button.h"
#include "platform/controls/Popover.h"
#include "platform/foundation/VCardReader.h"
#include "platform/imaging/QColorBridge.h"

#include <QPainter>
#include <QPainterPath>

using platform::appkit::Pasteboard;
using platform::controls::Popover;

namespace Tessarine {

namespace {

// The names desktops and address books give the vCard type on a drag.
const QStringList vCardTypes{QStringLiteral("text/vcard"), QStringLiteral("text/x-vcard"), QStringLiteral("text/directory")};

Popover::Edge popoverEdgeOf(int edge)
{
    switch (VXContactsDropView::RectEdge(edge)) {
    case VXContactsDropView::RectEdge::MinX: return Popover::Edge::Left;
    case VXContactsDropView::RectEdge::MinY: return Popover::Edge::Bottom;
    case VXContactsDropView::RectEdge::MaxX: return Popover::Edge::Right;
    case VXContactsDropView::RectEdge::MaxY: break;
    }
    return Popover::Edge::Top;
}

}  // namespace

VXContactsDropView::VXContactsDropView(QWidget *parent) : View(parent)
{
}

void VXContactsDropView::awakeFromNib()
{
    View::awakeFromNib();
    if (m_registeredForDrags)
        return;
    m_registeredForDrags = true;
    new platform::appkit::DropDestination(
        this, vCardTypes, [this](Pasteboard &data, const QPoint &) { return performDragOperation(data); },
        [this](Pasteboard &data, const QPoint &) { return draggingEntered(data); });
}

std::optional<QList<platform::foundation::Contact>> VXContactsDropView::readContacts(const Pasteboard &data)
{
    for (const QString &type : vCardTypes) {
        const QByteArray card = data.data(type);
        if (!card.isNull())
            return platform::foundation::VCardReader::read(card);
    }
    return std::nullopt;
}

Qt::DropAction VXContactsDropView::draggingEntered(const Pasteboard &data)
{
    if (!readContacts(data))
        return Qt::IgnoreAction;
    setDropping(true);
    return Qt::CopyAction;
}

void VXContactsDropView::draggingExited()
{
    setDropping(false);
}

void VXContactsDropView::dragLeaveEvent(QDragLeaveEvent *event)
{
    View::dragLeaveEvent(event);
    draggingExited();
}

void VXContactsDropView::setDropping(bool dropping)
{
    m_isDropping = dropping;
    setNeedsDisplay();
}

bool VXContactsDropView::performDragOperation(const Pasteboard &data)
{
    std::optional<QList<platform::foundation::Contact>> contacts = readContacts(data);
    setDropping(false);  // the drag ends here either way
    if (!contacts)
        return false;
    m_contacts = std::move(*contacts);
    resetChoices();
    if (auto *delegate = m_delegate.get())
        delegate->contactsDropView(this, {VXContactsDropViewOptions::address, VXContactsDropViewOptions::email,
                                          VXContactsDropViewOptions::phone});
    showChoicesIfNeeded();
    return true;
}

void VXContactsDropView::setShowChoicesButton(platform::controls::Button *button)
{
    m_showChoicesButton = button;
    if (button)
        button->setEnabled(true);
}

Popover *VXContactsDropView::popover()
{
    if (!m_popover) {
        m_popover = new Popover(this);
        auto *picker = new VXContactPickerViewController(m_popover);
        picker->setDelegate(this);
        m_popover->setContentViewController(picker);
        m_popover->setBehavior(Popover::Behavior::Transient);
    }
    return m_popover;
}

void VXContactsDropView::resetChoices()
{
    if (auto *picker = qobject_cast<VXContactPickerViewController *>(popover()->contentViewController())) {
        picker->setContacts(m_contacts);
        picker->view();  // the picker fills its pop-ups once they exist
        picker->reloadContacts();
        picker->setContactIndex(0);
    }
    if (m_showChoicesButton)
        m_showChoicesButton->setEnabled(true);
    m_contactIndex = 0;
    m_addressIndex = m_emailIndex = m_phoneIndex = IndexPath();
}

void VXContactsDropView::showChoicesIfNeeded()
{
    if (m_contacts.isEmpty())
        return;
    const platform::foundation::Contact &first = m_contacts.first();
    if (first.postalAddresses.size() >= 2 || first.emailAddresses.size() >= 2 || first.phoneNumbers.size() >= 2)
        showPopover(m_showChoicesButton);
}

QRectF VXContactsDropView::popoverAnchor() const
{
    const double width = bounds().width();
    const double height = bounds().height();
    switch (m_popoverEdge) {
    case int(RectEdge::MinX): return {4, 0, 0, height};
    case int(RectEdge::MinY): return {0, 4, width, 0};
    case int(RectEdge::MaxX): return {width - 4, 0, 0, height};
    case int(RectEdge::MaxY): return {0, height - 4, width, 0};
    default: return bounds();
    }
}

void VXContactsDropView::showPopover(QWidget *relativeTo)
{
    if (relativeTo)
        popover()->show(QRectF(relativeTo->rect()), relativeTo, popoverEdgeOf(m_popoverEdge));
    else
        popover()->show(flipped(popoverAnchor()), this, popoverEdgeOf(m_popoverEdge));
}

void VXContactsDropView::showPopOverWithSender(QObject *sender)
{
    showPopover(qobject_cast<QWidget *>(sender));
}

void VXContactsDropView::applySelection(VXContactPickerViewController *picker, int option)
{
    m_addressIndex = {picker->addressIndex(), picker->contactIndex()};
    m_phoneIndex = {picker->phoneIndex(), picker->contactIndex()};
    m_emailIndex = {picker->emailIndex(), picker->contactIndex()};
    if (option != 0 && option <= 3)
        if (auto *delegate = m_delegate.get())
            delegate->contactsDropView(this, VXContactsDropViewOptions(qint64(1) << (option - 1)));
}

void VXContactsDropView::drawRect(QPainter &painter, const QRectF &dirtyRect)
{
    View::drawRect(painter, dirtyRect);
    if (!m_isDropping)
        return;
    QPainterPath outline;
    outline.addRoundedRect(bounds().adjusted(1.0, 1.0, -1.0, -1.0), 5.0, 5.0);
    const QColor accent = platform::imaging::toQColor(NSColorExtension::defaultAccent());
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = accent;
    fill.setAlphaF(0.3f * accent.alphaF());
    painter.fillPath(outline, fill);
    painter.strokePath(outline, QPen(accent, 2.0));
}

}  // namespace Tessarine
