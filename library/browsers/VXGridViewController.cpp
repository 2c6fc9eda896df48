/*
 * Lays out sections of thumbnails in a scroll view and turns clicks, keys and item reports into
 * calls to one delegate. The lists of items per section are the shared state: adding, removing and
 * sorting change them and ask for a delayed layout, which gathers several changes into one pass.
 * refreshLayout computes the columns, places backgrounds and items, and ends in
 * updateItemsInSight, which loads what is near the visible area; a scroll runs that last step
 * alone. No layout happens until both scroll view and container are set. Selection is made on the
 * item, and the grid records it when the item reports back.
 */
#include "library/browsers/VXGridViewController.h"

#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXGridViewDelegate.h"
#include "library/browsers/VXTitledView.h"
#include "library/views/LayerCopiesAndHitTests.h"
#include "platform/controls/AnimationContext.h"
#include "platform/controls/Animator.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/SlowMotion.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"

#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <cmath>

using platform::controls::AnimationContext;
using platform::controls::Animator;
using platform::foundation::UserDefaults;

namespace {

double titleHeight(const QWidget *background)
{
    // A null background and one of another type both fail the cast, so such a section gets no
    // title band and its rows start right at the cursor.
    const auto *titled = dynamic_cast<const VXTitledView *>(background);
    return titled ? titled->titleSize().height() : 0;
}

// The items of every section in the order the grid shows them.
QList<VXGridItem *> itemsInOrder(const VXGridViewController &grid)
{
    QList<VXGridItem *> items;
    for (int section = 0; section < grid.sectionCount(); ++section)
        items.append(grid.gridItemsInSection(section));
    return items;
}

// Scrolls the least that shows the whole item.
void scrollToShow(const VXGridViewController &grid, const VXGridItem &item)
{
    if (!grid.scrollView())
        return;
    platform::controls::ClipView *clip = grid.scrollView()->contentView();
    const QRectF visible = clip->documentVisibleRect();
    const QRectF frame = item.geometry();
    QPointF origin = clip->boundsOrigin();
    // With 100 to 600 visible, an item spanning 550 to 750 moves the origin to 750 - 500 = 250,
    // which puts its bottom edge on the lower border. The top is tested first, so an item sticking
    // out at both ends is aligned by its top. An item in full view leaves the origin as it was.
    if (frame.top() < visible.top())
        origin.setY(frame.top());
    else if (frame.bottom() > visible.bottom())
        origin.setY(frame.bottom() - visible.height());
    clip->setBoundsOrigin(origin);
}

// Keys as in every desktop grid: the arrows move the selection (the first press selects the
// first item), up and down by a row, Home and End to either end; Return or Enter executes the
// selected item. False for a key the grid leaves alone.
bool answerKey(VXGridViewController &grid, int key)
{
    const QList<VXGridItem *> items = itemsInOrder(grid);
    VXGridItem *selected = grid.selectedItem();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Without a selection the key is not consumed and goes on to the scroll view.
        if (!selected)
            return false;
        grid.gridItemWasExecuted(selected);
        return true;
    }
    if (items.isEmpty())
        return false;
    // Gives -1 when nothing is selected, which is handled after the switch. Before the first full
    // layout the column count is still 0, so it is raised to 1 and Up and Down then move by a
    // single item.
    const qsizetype current = items.indexOf(selected);
    const qsizetype columns = std::max(1, grid.lastColumnCount());
    qsizetype next = 0;
    switch (key) {
    case Qt::Key_Left: next = current - 1; break;
    case Qt::Key_Right: next = current + 1; break;
    case Qt::Key_Up: next = current - columns; break;
    case Qt::Key_Down: next = current + columns; break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = items.size() - 1; break;
    default: return false;
    }
    // The steps above started from -1 and mean nothing here. This stands after the switch so that
    // an unrelated key has already returned false and does not select anything.
    if (current < 0)
        next = key == Qt::Key_End ? items.size() - 1 : 0;
    // Moves past either end stop at the end: with 7 items in 3 columns, Down from index 5 gives 8
    // and lands on 6, and Up from index 1 gives -2 and lands on 0.
    VXGridItem *item = items.at(std::clamp<qsizetype>(next, 0, items.size() - 1));
    // The item reports back to gridItemWasSelected, which deselects the previous item and tells
    // the delegate, so a key press takes the same path as a click.
    item->setSelected(true);
    scrollToShow(grid, *item);
    return true;
}

}  // namespace

VXGridViewController::VXGridViewController(QObject *parent) : VXViewController(parent)
{
    // A width the user chose earlier survives a new grid: the default only fills an empty key.
    UserDefaults::standard().registerDefaults({{iconWidthKey, 200.0}});
    // A stored width of zero or less is ignored in favour of 200. The aspect ratio still has its
    // initial value of 1 here, so the cells start out square.
    const double width = UserDefaults::standard().doubleForKey(iconWidthKey);
    m_iconSize = QSizeF(width > 0 ? width : 200.0, (width > 0 ? width : 200.0) / m_aspectRatio);
}

// The pending timer's callback and the scroll connection both use this object. Left to the QObject
// base, the connection would be cut only after the members it works on are gone.
VXGridViewController::~VXGridViewController()
{
    if (m_layoutTimer)
        m_layoutTimer->invalidate();
    QObject::disconnect(m_scrollConnection);
}

void VXGridViewController::viewDidLoad()
{
    auto *scroll = outlet<platform::controls::ScrollView>(QStringLiteral("scrollView"));
    if (!scroll)
        return;
    // The container takes the grid as its view delegate, which is how clicks on the empty
    // background arrive in viewWasClicked. It is stored before setScrollView runs, since that
    // method falls back to the scroll view's own document view only while no container is known.
    auto *container = new VXImageView;
    container->setObjectName(QStringLiteral("container"));
    container->setHideImage(true);
    container->setViewDelegate(this);
    scroll->setDocumentView(container);
    m_container = container;
    setScrollView(scroll);
    refreshLayout(LayoutRefresh::Animated);
}

void VXGridViewController::setScrollView(platform::controls::ScrollView *scrollView)
{
    // The old connection and filter go first, so that a replaced scroll view no longer triggers
    // updates and setting the same one twice does not connect it twice. Passing null just detaches
    // the grid.
    QObject::disconnect(m_scrollConnection);
    if (m_scrollView)
        m_scrollView->removeEventFilter(this);
    m_scrollView = scrollView;
    if (!scrollView)
        return;
    scrollView->installEventFilter(this);
    // The grid is used from the keyboard too: Tab reaches it, a click on it gives it the keys.
    scrollView->setFocusPolicy(Qt::StrongFocus);
    m_scrollConnection = connect(scrollView->contentView(), &platform::controls::ClipView::boundsOriginChanged, this,
                                 [this] { viewDidScroll(); });
    if (!m_container)
        m_container = scrollView->documentView();
}

bool VXGridViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The kind first: a scroll view being destroyed still sends events (it hides), and comparing
    // with the pointer would take what is left of it for a whole scroll view.
    if (event->type() == QEvent::Resize && watched == m_scrollView)
        viewDidAutoresize(nullptr);
    // Returning true ends the event here, before the scroll view can also act on the same key.
    // Resize events, by contrast, are passed on after the grid has reacted.
    if (event->type() == QEvent::KeyPress && watched == m_scrollView
        && answerKey(*this, static_cast<QKeyEvent *>(event)->key()))
        return true;
    return VXViewController::eventFilter(watched, event);
}

void VXGridViewController::setGridParentView(QWidget *parent)
{
    if (parent == m_gridParentView)
        return;
    m_gridParentView = parent;
    if (!parent || !view())
        return;
    // Qt hides a widget when its parent changes, hence the explicit show. The geometry is copied
    // from the parent this once; nothing here follows later changes of its size.
    view()->setParent(parent);
    view()->setGeometry(parent->rect());
    view()->show();
}

void VXGridViewController::setIconWidth(double width)
{
    // The ratio is width over height: a width of 200 at a ratio of 1.6 gives cells 125 high. The
    // stored value is the one the constructor of the next grid reads.
    m_iconSize = QSizeF(width, width / m_aspectRatio);
    UserDefaults::standard().setDouble(width, iconWidthKey);
    refreshLayout(LayoutRefresh::Animated);
}

void VXGridViewController::setAspectRatio(double ratio)
{
    // The width is kept and only the height follows, so the column count does not depend on the
    // ratio.
    m_aspectRatio = ratio;
    m_iconSize.setHeight(m_iconSize.width() / ratio);
    refreshLayout(LayoutRefresh::Animated);
}

void VXGridViewController::setMarginWidth(double width)
{
    // Only requests a layout, unlike the icon width, which lays out immediately.
    m_margin.setWidth(width);
    setNeedsLayout(true);
}

void VXGridViewController::setMarginHeight(double height)
{
    m_margin.setHeight(height);
    setNeedsLayout(true);
}

double VXGridViewController::scrollPosition() const
{
    if (!m_scrollView || !m_container)
        return 0;
    // The part of the container that does not fit. For a container 1500 high in a clip view of 500
    // it is 1000, so an origin at 250 is position 0.25. Zero or less means everything fits, and
    // returning early also avoids dividing by zero.
    const double hidden = m_container->height() - m_scrollView->contentView()->height();
    if (hidden <= 0)
        return 0;
    return m_scrollView->contentView()->boundsOrigin().y() / hidden;
}

void VXGridViewController::setScrollPosition(double position)
{
    if (!m_scrollView || !m_container)
        return;
    // The reverse of scrollPosition: with 1000 hidden, position 0.25 becomes an origin at y = 250.
    // The horizontal origin goes back to 0.
    const double hidden = m_container->height() - m_scrollView->contentView()->height();
    if (hidden <= 0)
        return;
    m_scrollView->contentView()->setBoundsOrigin(QPointF(0, position * hidden));
}

int VXGridViewController::addSectionWithSettings(unsigned settings, QWidget *background)
{
    if (m_sections.size() >= maximumSections) {
        platform::foundation::Log::error(QStringLiteral("more then %1 sections").arg(maximumSections));
        return maximumSections - 1;
    }
    const int section = int(m_sections.size());
    m_settings[section] = settings;
    m_sections.append(QList<VXGridItem *>());
    if (background) {
        m_backgrounds[section] = background;
        // The background is lowered beneath the items already in the container, which it would
        // otherwise cover.
        if (m_container) {
            background->setParent(m_container);
            background->lower();
            background->show();
        }
    }
    return section;
}

VXGridItem *VXGridViewController::addImage(const QImage &image, const QString &title, const QVariant &context,
                                           const QVariant &sortTag, int section)
{
    // No item is made for a section that does not exist: nothing would own it.
    if (section < 0 || section >= m_sections.size())
        return nullptr;
    const unsigned settings = section < maximumSections ? m_settings[section] : 0;
    VXGridItem *item = VXGridItem::gridItem(image, title, context, settings);
    // The tag has to be set before the item is added, because addGridItem sorts the section by it.
    item->setSortTag(sortTag);
    addGridItem(item, section);
    return item;
}

// Contexts identify items across all sections, so a normal add replaces an item with the same
// context wherever it is. An instant add skips both this search and the sorting, which leaves the
// caller to clear the section first and sort it afterwards, as instantReplaceGridItems does.
void VXGridViewController::addGridItem(VXGridItem *item, int section, bool instant)
{
    if (!item || section < 0 || section >= m_sections.size())
        return;
    item->setDelegate(this);
    if (instant) {
        centerGridItem(item);
    } else if (VXGridItem *previous = gridItemForContext(item->context())) {
        // The new thumbnail moves from where the one it replaces was.
        const QRectF frame = previous->frame();
        removeItemAtIndex(indexForObjectWithContext(item->context()), false);
        item->setFrame(frame);
    } else {
        centerGridItem(item);
    }
    if (m_container) {
        item->setParent(m_container);
        item->show();
    }
    m_sections[section].append(item);
    if (!instant)
        sortItems(section);
}

void VXGridViewController::centerGridItem(VXGridItem *item)
{
    if (!m_scrollView || !m_container)
        return;
    const auto *clip = m_scrollView->contentView();
    // A container shorter than the clip view is first enlarged to the scroll view's size, so that
    // the centre computed below lies inside it.
    if (clip->height() > m_container->height())
        m_container->setGeometry(QRect(QPoint(), m_scrollView->size()));
    const QRectF visible(clip->boundsOrigin(), QSizeF(clip->size()));
    const QPointF centre = visible.center();
    // The start position must take effect at once, even inside a running animation group; the next
    // layout then moves the item from the centre to its cell.
    QVXExtension::withoutAnimation([&] {
        item->setFrame(QRectF(centre.x() - m_iconSize.width() / 2, centre.y() - m_iconSize.height() / 2,
                              m_iconSize.width(), m_iconSize.height()));
    });
}

void VXGridViewController::sortItems(int section)
{
    if (section < 0 || section >= m_sections.size())
        return;
    // Only a definite "less" moves an item forward, and the sort is stable, so items with equal
    // tags stay in the order in which they were added.
    std::stable_sort(m_sections[section].begin(), m_sections[section].end(), [](VXGridItem *a, VXGridItem *b) {
        return QVariant::compare(a->sortTag(), b->sortTag()) == QPartialOrdering::Less;
    });
    setNeedsLayout(true);
}

// Searches section by section and returns the first match. A miss gives notFound in both halves,
// which removeItemAtIndex accepts and ignores.
VXGridViewController::Index VXGridViewController::indexForObjectWithContext(const QVariant &context) const
{
    for (qint64 section = 0; section < m_sections.size(); ++section)
        for (qint64 item = 0; item < m_sections[section].size(); ++item)
            if (m_sections[section][item]->context() == context)
                return {section, item};
    return {notFound, notFound};
}

VXGridItem *VXGridViewController::gridItemForContext(const QVariant &context) const
{
    const Index index = indexForObjectWithContext(context);
    return index.first == notFound ? nullptr : m_sections[index.first][index.second];
}

QList<VXGridItem *> VXGridViewController::gridItemsInSection(int section) const
{
    return section >= 0 && section < m_sections.size() ? m_sections[section] : QList<VXGridItem *>();
}

// Takes the item out of the list at once, so no later layout places it, while the widget itself
// lives on until its fade has ended or the event loop deletes it. The returned pointer is
// therefore good only for brief use. If the item was selected, the selection is dropped without a
// call to the delegate.
VXGridItem *VXGridViewController::removeItemAtIndex(Index index, bool animated)
{
    if (index.first == notFound || index.first >= m_sections.size() || index.second < 0
        || index.second >= m_sections[index.first].size())
        return nullptr;
    VXGridItem *item = m_sections[index.first].takeAt(index.second);
    if (item == m_selectedItem)
        m_selectedItem = nullptr;
    item->setDelegate(nullptr);
    // A header or pixels still on their way would move or fill an item that is leaving.
    item->stopReadingImageFile();
    if (animated) {
        // The container may be destroyed during the fade and take the item with it; the guarded
        // pointer is then null and the completion does nothing.
        QPointer<VXGridItem> fading(item);
        AnimationContext::runAnimationGroup(
            [&](AnimationContext &context) {
                if (platform::controls::SlowMotion::isRequested())
                    context.setDuration(2.0);
                Animator(item).setAlphaValue(0);
            },
            [fading] {
                if (fading)
                    fading->deleteLater();
            });
    } else {
        item->hide();
        item->deleteLater();
    }
    setNeedsLayout(true);
    return item;
}

void VXGridViewController::removeItemWithContext(const QVariant &context)
{
    removeItemAtIndex(indexForObjectWithContext(context), true);
}

void VXGridViewController::removeItemsInSection(int section, bool animated)
{
    if (section < 0 || section >= m_sections.size())
        return;
    // Runs from the back, so that taking an item out does not shift the indices still to come. The
    // layout requests of all these removals merge into one.
    for (qint64 item = m_sections[section].size() - 1; item >= 0; --item)
        removeItemAtIndex({section, item}, animated);
}

void VXGridViewController::removeSection(int section)
{
    if (section < 0 || section >= m_sections.size())
        return;
    removeItemsInSection(section, true);
    if (m_backgrounds[section]) {
        m_backgrounds[section]->deleteLater();
        m_backgrounds[section] = nullptr;
    }
    m_sections.removeAt(section);
}

void VXGridViewController::removeAllSections()
{
    // Starts at the last section, because removing one lowers the index of every section after it.
    for (int section = int(m_sections.size()) - 1; section >= 0; --section)
        removeSection(section);
}

void VXGridViewController::deselectAllItems()
{
    // Goes through all items rather than the selected one the grid remembers, since several can be
    // selected when multi-selection is allowed. Each deselection is reported through
    // gridItemWasSelected.
    for (const auto &section : m_sections)
        for (VXGridItem *item : section)
            if (item->selected())
                item->setSelected(false);
}

void VXGridViewController::instantReplaceGridItems(const QList<VXGridItem *> &items, int section)
{
    // Clears the selection while the old items are still attached to the grid. Their removal
    // afterwards is silent, so without this the delegate would not hear that the selected item is
    // gone.
    backgroundClicked();
    QVXExtension::withoutAnimation([&] {
        removeItemsInSection(section, false);
        for (VXGridItem *item : items)
            addGridItem(item, section, true);
        sortItems(section);
        refreshLayout(LayoutRefresh::AtOnce);
    });
}

VXGridViewController::Columns VXGridViewController::columnsFor(double scrollWidth, double scrollerWidth,
                                                               const QSizeF &margin, const QSizeF &spacing,
                                                               double iconWidth)
{
    const double mw = margin.width();
    const double sx = spacing.width();
    // For a width of 800, a scroller of 15, margin 5, spacing 15 and icons of 200, 780 is
    // available. That holds floor(780 / 215) = 3 columns with a gap of (780 - 600 - 15) / 2 =
    // 82.5. They start at 20, 302.5 and 585, and the last ends at 785, where the scroller begins.
    // With more than one column the gap is at least the spacing; a view too narrow for one icon
    // still gets one column.
    const double available = scrollWidth - std::max(mw, scrollerWidth) - mw - std::max(mw - scrollerWidth, 0.0);
    const int count = std::max(int(std::floor(available / (iconWidth + sx))), 1);
    const double gap = count > 1 ? (available - count * iconWidth - sx) / (count - 1) : 0;
    return {count, gap, mw + sx, iconWidth};
}

void VXGridViewController::refreshLayout(LayoutRefresh refresh)
{
    if (!m_scrollView || !m_container)
        return;
    const double scrollWidth = m_scrollView->width();
    const QScrollBar *scroller = m_scrollView->verticalScroller();
    const double scrollerWidth = scroller && m_scrollView->hasVerticalScroller() ? scroller->width() : 0;
    const double mw = m_margin.width();
    const double mh = m_margin.height();
    const double sx = m_gridSpacing.width();
    const double sy = m_gridSpacing.height();
    const double iw = m_iconSize.width();
    const double ih = m_iconSize.height();

    const Columns layout = columnsFor(scrollWidth, scrollerWidth, m_margin, m_gridSpacing, iw);
    const int columns = layout.count;
    qint64 rows = 0;
    double titles = 0;
    for (int section = 0; section < m_sections.size(); ++section) {
        // Rounds up: 7 items in 3 columns need (7 + 2) / 3 = 3 rows, while an empty section needs
        // none.
        rows += (m_sections[section].size() + columns - 1) / columns;
        titles += titleHeight(m_backgrounds[section]);
    }
    // With no titles, a margin of 35, spacing 15 and 3 rows of 200, this is 70 + 30 + 645 = 745.
    // It is never less than the scroll view's height, so the container also receives clicks below
    // the last row.
    const double height = std::max(titles + 2 * mh + 2 * sy + rows * (ih + sy), double(m_scrollView->height()));
    const bool animated = refresh != LayoutRefresh::AtOnce;

    AnimationContext::runAnimationGroup([&](AnimationContext &context) {
        context.setDuration(!animated ? 0
                            : platform::controls::SlowMotion::isRequested() ? 2.5
                                                                            : AnimationContext::defaultDuration);
        Animator(m_container).setFrame(QRectF(0, 0, scrollWidth, height));
        // Leaves only this lambda: the container has its new size already, and the items in sight
        // are still updated below. The remembered count changes only when items are really placed.
        if (refresh == LayoutRefresh::AnimatedOnNewColumns && columns == m_lastColumnCount)
            return;
        m_lastColumnCount = columns;
        // Drawn top down: each section's title band above its rows, rows filling from the left.
        double cursor = mh + sy;
        for (int section = 0; section < m_sections.size(); ++section) {
            const double title = titleHeight(m_backgrounds[section]);
            const qint64 count = m_sections[section].size();
            const double rowsHeight = (sy + ih) * double((count + columns - 1) / columns);
            // The background starts one spacing left of the first column and half a spacing above
            // the section. Its width follows the filled columns: 2 items in a 3-column layout with
            // a gap of 82.5 give 15 + 282.5 * 2 = 580.
            if (QWidget *background = m_backgrounds[section])
                Animator(background).setFrame(QRectF(mw, cursor - sy / 2,
                                                     sx + (layout.gap + iw) * double(std::min<qint64>(count, columns)),
                                                     title + rowsHeight));
            // Item 7 of a 3-column section goes to column 1 of row 2, which is 2 * (200 + 15) =
            // 430 below the title band for cells 200 high.
            for (qint64 j = 0; j < count; ++j) {
                const qint64 column = j % columns;
                const qint64 row = j / columns;
                m_sections[section][j]->setupInRect(
                    QRectF(layout.x(int(column)), cursor + title + double(row) * (ih + sy), iw, ih),
                    animated);
            }
            cursor += title + rowsHeight;
        }
    });
    updateItemsInSight();
}

void VXGridViewController::updateItemsInSight()
{
    if (!m_scrollView || !m_container)
        return;
    const auto *clip = m_scrollView->contentView();
    const QRectF visible(clip->boundsOrigin(), QSizeF(clip->size()));
    // One visible height is added above and below, so images are loaded before they scroll into
    // view. This must follow the placing of the items, as it judges them by their target frames.
    const QRectF nearby = visible.adjusted(0, -visible.height(), 0, visible.height());
    m_itemsInSight = 0;
    for (const auto &section : std::as_const(m_sections))
        for (VXGridItem *item : section) {
            // Where a running layout takes the item, so that arriving items count as there.
            const bool near = nearby.intersects(Animator::targetFrame(item));
            if (near) {
                ++m_itemsInSight;
                item->loadImageIfNeeded();
                item->show();
            } else {
                item->hide();
                item->releaseImage();
            }
        }
}

void VXGridViewController::setNeedsLayout(bool needs)
{
    // A request during the wait neither adds a timer nor restarts the running one, so a steady
    // stream of changes cannot put the layout off. Passing false does not cancel a pending layout.
    if (!needs || layoutPending())
        return;
    m_layoutTimer = platform::foundation::Timer::schedule(
        0.5, false,
        [this](platform::foundation::Timer &) {
            // Cleared before the layout runs, so that a request made during it starts a new timer
            // instead of being taken for one already pending.
            m_layoutTimer.reset();
            refreshLayout(LayoutRefresh::Animated);
        },
        this);
}

bool VXGridViewController::layoutPending() const { return m_layoutTimer && m_layoutTimer->isValid(); }

VXGridViewDelegate *VXGridViewController::gridDelegate() const
{
    // Checked at each call: a delegate that has been destroyed or does not implement the interface
    // gives null, and the callers then skip the report.
    return dynamic_cast<VXGridViewDelegate *>(m_delegate.data());
}

void VXGridViewController::viewDidAutoresize(VXImageView *)
{
    // Before the grid is on the screen nothing of it has been drawn: the size it takes as its
    // window first shows is laid out at once, so that the first frame shows every column rather
    // than the tiles of the size it had while hidden moving into place.
    const QWindow *shownIn = m_scrollView ? m_scrollView->window()->windowHandle() : nullptr;
    if (m_scrollView && (!m_scrollView->isVisible() || !shownIn || !shownIn->isExposed())) {
        refreshLayout(LayoutRefresh::AtOnce);
        return;
    }
    // While the column count holds, this only resizes the container; the items take up their new
    // gaps in the delayed full layout requested next.
    refreshLayout(LayoutRefresh::AnimatedOnNewColumns);
    setNeedsLayout(true);
}

void VXGridViewController::viewWasClicked(VXImageView *) { backgroundClicked(); }

void VXGridViewController::backgroundClicked()
{
    if (m_allowMultiSelection)
        return;
    // The item reports its deselection through gridItemWasSelected, which already tells the
    // delegate. The call below comes in addition, so a click on the background is reported even
    // when nothing was selected.
    if (m_selectedItem)
        m_selectedItem->setSelected(false);
    m_selectedItem = nullptr;
    if (VXGridViewDelegate *delegate = gridDelegate())
        delegate->gridViewSelectedItemWithContext(this, QVariant());
}

// Deselecting the previous item re-enters this method through its report. When B is selected after
// A, the inner call clears the pointer and sends an invalid context, and only then does the outer
// call store B and send its context.
void VXGridViewController::gridItemWasSelected(VXGridItem *item)
{
    if (item->selected()) {
        // The previous item reports its deselection (nil) before the new one is named.
        if (m_selectedItem && m_selectedItem != item && !m_allowMultiSelection)
            m_selectedItem->setSelected(false);
        m_selectedItem = item;
    } else {
        m_selectedItem = nullptr;
    }
    if (VXGridViewDelegate *delegate = gridDelegate())
        delegate->gridViewSelectedItemWithContext(this, m_selectedItem ? m_selectedItem->context() : QVariant());
}

void VXGridViewController::gridItemWasExecuted(VXGridItem *item)
{
    if (VXGridViewDelegate *delegate = gridDelegate())
        delegate->gridViewExecuteItemWithContext(this, item->context());
}

void VXGridViewController::gridItemShouldRemove(VXGridItem *item)
{
    // Copied before the delegate is called, because the delegate may remove the item itself. The
    // removal below then looks the context up again, finds nothing and does no harm.
    const QVariant context = item->context();
    if (VXGridViewDelegate *delegate = gridDelegate())
        delegate->gridViewRemoveItemWithContext(this, context);
    removeItemWithContext(context);
}

void VXGridViewController::gridItemChangedPinState(VXGridItem *item, bool pinned)
{
    if (VXGridViewDelegate *delegate = gridDelegate())
        delegate->gridViewChangedPinForItemWithContext(this, pinned, item->context());
}

void VXGridViewController::gridItemChangedHoverState(VXGridItem *item, bool hovered)
{
    if (VXGridViewDelegate *delegate = gridDelegate())
        delegate->gridViewHoveringForItemWithContext(this, hovered, item->context());
}

void VXGridViewController::viewDidScroll()
{
    // Scrolling leaves every cell where it is and changes only which items are shown and hold
    // their images, so no layout is needed.
    updateItemsInSight();
    if (platform::controls::SlowMotion::isRequested())
        AnimationContext::current().setDuration(2.5);
}
