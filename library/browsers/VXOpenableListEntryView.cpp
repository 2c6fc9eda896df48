/*
 * An openable entry keeps a row header at its top and swaps a content view in and out of the
 * detail container below it. Clicks on the header go through the row's callbacks to the entry's
 * own delegate, which decides whether the entry is selected. Selection sets the height the entry
 * asks for and how the row looks, while the state decides when the content view sits inside the
 * container. Anything that changes the preferred height therefore ends in listEntryNeedUpdate, so
 * that the list lays out again.
 */
#include "library/browsers/VXOpenableListEntryView.h"

#include "library/browsers/VXListEntryViewDelegate.h"
#include "library/browsers/VXRowView.h"
#include "library/controls/VXButton.h"
#include "library/controls/VXDragButton.h"
#include "library/resources/LocalizedText.h"

#include <QResizeEvent>

#include <algorithm>

VXOpenableListEntryView::VXOpenableListEntryView(std::uint64_t features, QWidget *parent)
    : VXOpenableListEntryView(true, features, parent)
{
}

VXOpenableListEntryView::VXOpenableListEntryView(bool rightAligned, std::uint64_t features, QWidget *parent)
    : VXListEntryView(features, parent)
{
    // Must come before setupRowView, which hands rightAligned() to the new row.
    setRightAligned(rightAligned);
    // Called from a constructor, so this class's version runs even when a subclass overrides it.
    setupRowView();
}

// A content view inside the container is deleted with it as a Qt child. The QPointer reads null if
// the view was already destroyed elsewhere, so nothing is deleted twice.
VXOpenableListEntryView::~VXOpenableListEntryView()
{
    // A content view outside the container belongs to nobody else.
    if (m_contentView && !m_contentView->parent())
        delete m_contentView.data();
}

void VXOpenableListEntryView::setupRowView()
{
    if (m_rowView)
        return;
    m_rowView = new VXRowView(rightAligned(), this);
    m_rowView->setGeometry(0, 0, width(), int(VXRowView::rowHeight));
    // The row holds its delegate only weakly, so this shared pointer keeps the callbacks alive. It
    // goes before the child row does when the entry is destroyed, and the row then finds no
    // delegate to call.
    m_rowDelegate = std::make_shared<VXRowViewDelegate>();
    m_rowDelegate->rowWasClicked = [this](VXRowView *) {
        if (delegate())
            delegate()->listEntryWasClicked(this);
    };
    m_rowDelegate->changedHover = [this](VXRowView *, bool hovered) {
        setHovered(hovered);
        if (delegate())
            delegate()->listEntryNeedUpdate(this, false);
    };
    m_rowView->setDelegate(m_rowDelegate);
    // Features given to the constructor could not reach the row before it existed, so they are
    // applied here.
    applyFeatures();
}

void VXOpenableListEntryView::applyFeatures()
{
    // Features may be set before there is a row; setupRowView applies them later.
    if (!m_rowView)
        return;
    const auto bits = features();
    m_rowView->setDeletable(bits & removable);
    m_rowView->setDraggable(bits & draggable);
    m_rowView->setMarkable(bits & markable);
    m_rowView->setDarkLook(bits & darkLook);
    m_rowView->setEditable(bits & editable);
    // Wiring follows the setters above because they create or delete the buttons. A button whose
    // feature is off is null here, and one that was kept simply gets the same target and action
    // again.
    if (auto *button = m_rowView->removeButton()) {
        button->setTarget(this);
        button->setAction(QStringLiteral("removeEntry:"));
    }
    if (auto *button = m_rowView->dragButton()) {
        button->setTarget(this);
        button->setAction(QStringLiteral("dragEntry:"));
    }
}

void VXOpenableListEntryView::resizeEvent(QResizeEvent *event)
{
    VXListEntryView::resizeEvent(event);
    // The header keeps to the top; the container takes what lies below it.
    if (m_rowView)
        m_rowView->setGeometry(0, 0, width(), int(VXRowView::rowHeight));
    // With a height of 258 the container gets 200; below 58 it gets 0 rather than a negative
    // height.
    if (m_detailContainer)
        m_detailContainer->setGeometry(0, int(VXRowView::rowHeight), width(),
                                       std::max(0, height() - int(VXRowView::rowHeight)));
    // The content keeps its own height and is aligned to the container's bottom. Content 300 high
    // in a container of 200 stands at y = -100, so its lower part shows first and the rest slides
    // in as the entry grows.
    if (m_contentView && m_contentView->parent() == m_detailContainer)
        m_contentView->setGeometry(0, m_detailContainer->height() - m_contentView->height(), m_detailContainer->width(),
                                   m_contentView->height());
}

void VXOpenableListEntryView::setContentView(QWidget *view)
{
    // Setting the same view again must not delete it; a different one replaces and destroys the
    // old view.
    if (m_contentView && m_contentView != view) {
        QWidget *previous = m_contentView;
        previous->setParent(nullptr);
        delete previous;
    }
    m_contentView = view;
    if (view) {
        view->setParent(nullptr);
        view->resize(width(), view->height());
        // Changing the parent hides a widget, hence the explicit show. In other states the view
        // waits without a parent until setState brings it in.
        if (state() == opening || state() == open) {
            view->setParent(m_detailContainer);
            view->show();
        }
    }
    if (selected() && delegate())
        delegate()->listEntryNeedUpdate(this, false);
}

QWidget *VXOpenableListEntryView::takeContentView()
{
    QWidget *view = m_contentView;
    // Once the pointer is cleared the destructor can no longer delete the view, so the caller
    // must.
    m_contentView = nullptr;
    // A view another entry has taken in the meantime stays where it is shown now.
    if (view && view->parent() == m_detailContainer) {
        view->hide();
        view->setParent(nullptr);
    }
    return view;
}

double VXOpenableListEntryView::preferredHeight() const
{
    // Selection counts here, not the state, so the full height is asked for as soon as the entry
    // is selected. Content 300 high with a margin height of 10 gives 300 + 58 + 20 = 378; without
    // content it is 78.
    if (selected())
        return (m_contentView ? m_contentView->height() : 0) + VXRowView::rowHeight + 2 * m_margin.height();
    return isHovered() ? hoveredHeight : VXRowView::rowHeight;
}

void VXOpenableListEntryView::setState(int state)
{
    if (state == this->state())
        return;
    VXListEntryView::setState(state);
    if (!m_contentView)
        return;
    // Only closed takes the content out and only opening brings it in. Other states leave it where
    // it is, so it stays visible while the entry shrinks, and open relies on opening having come
    // first.
    if (state == closed) {
        if (m_contentView->parent() == m_detailContainer) {
            m_contentView->hide();
            m_contentView->setParent(nullptr);
        }
    } else if (state == opening && m_contentView->parent() != m_detailContainer) {
        m_contentView->setParent(m_detailContainer);
        m_contentView->setGeometry(0, m_detailContainer->height() - m_contentView->height(), m_detailContainer->width(),
                                   m_contentView->height());
        m_contentView->show();
    }
}

void VXOpenableListEntryView::setSelected(bool selected)
{
    if (selected == this->selected())
        return;
    VXListEntryView::setSelected(selected);
    m_rowView->setShowElements(selected);
    m_rowView->setIsActive(selected);
    // Sent last, so that preferredHeight already answers for the new selection when the list asks.
    if (delegate())
        delegate()->listEntryNeedUpdate(this, false);
}

void VXOpenableListEntryView::setTitle(const QString &title)
{
    VXListEntryView::setTitle(title);
    // Reads the title back from the base, so the row shows what the base holds.
    m_rowView->setTitle(VXListEntryView::title());
}

void VXOpenableListEntryView::setSubtitle(const QString &subtitle)
{
    m_rowView->setSubtitle(QVXExtension::localizedForTable(subtitle, QStringLiteral("Controls")));
}

void VXOpenableListEntryView::contentChanged(bool instant)
{
    // Without a selection the content does not count in preferredHeight, so a layout would change
    // nothing.
    if (selected() && delegate())
        delegate()->listEntryNeedUpdate(this, instant);
}
