/*
 * Keeps three things in step: a list of colours, its text in the user defaults, and a grid of
 * cells built from it. Additions, moves and deletions change the list, then call save and
 * reloadData in that order: save also sizes the grid, and the new cells are laid out in the
 * columns that result. A cell's index is also its colour's index, and the index just past the last
 * colour is the add cell. A reorder needs beginDrag first, since acceptDrop takes the source index
 * from it.
 */
#include "Tessarine/colour/VXColorCollectionViewController.h"

#include "Tessarine/colour/NSColor+Name.h"
#include "Tessarine/colour/VXColorCollectionViewItem.h"
#include "Tessarine/colour/VXColorItemView.h"

#include "platform/appkit/DragAndDrop.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/controls/Animator.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ScrollView.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cmath>

using platform::controls::ScrollView;
using platform::foundation::Color;
using platform::foundation::Log;
using platform::foundation::NotificationCenter;
using platform::foundation::UserDefaults;

namespace Tessarine {

VXColorCollectionViewController::VXColorCollectionViewController(QObject *parent)
    : QObject(parent)
{
}

VXColorCollectionViewController::~VXColorCollectionViewController()
{
    // Both callbacks capture this, so they must not outlive the controller.
    NotificationCenter::defaultCenter().removeObserver(m_deleteObserver);
    NotificationCenter::defaultCenter().removeObserver(m_reloadObserver);
}

void VXColorCollectionViewController::setCollectionView(platform::appkit::View *view)
{
    using platform::appkit::DropDestination;
    using platform::appkit::Pasteboard;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(m_deleteObserver);
    // The old view's drop destinations call back into this controller, so they go when the view is
    // replaced.
    if (m_collectionView)
        qDeleteAll(m_collectionView->findChildren<DropDestination *>(QString(), Qt::FindDirectChildrenOnly));
    m_collectionView = view;
    if (view) {
        m_deleteObserver = center.addObserver(VXColorCollectionViewItem::deleteColorNotification, view,
                                              [this](const platform::foundation::Notification &notification) {
                                                  deleteColor(notification);
                                              });
        if (!platform::appkit::InterfaceLoader::isRegistered(QStringLiteral("VXColorItemView")))
            platform::appkit::InterfaceLoader::registerClass<VXColorItemView>(QStringLiteral("VXColorItemView"));
        // Swatches and files alike: whatever did not start in this grid is refused at the drop, with a warning.
        new DropDestination(
            view, {Pasteboard::mimeTypeForPrivateType(dragType), QStringLiteral("text/uri-list")},
            [this](Pasteboard &, const QPoint &location) {
                const int index = dropIndexAt(location);
                return index >= 0 && acceptDrop(index);
            },
            [this](Pasteboard &, const QPoint &location) {
                return dropIndexAt(location) < 0 ? Qt::IgnoreAction : Qt::CopyAction;
            });
    }
    reloadData();
    updateRows();
}

// When no readable list is stored under the key, the current swatches stay as they are, and the
// next save writes them under the new key.
void VXColorCollectionViewController::setSaveKey(const std::optional<QString> &key)
{
    m_saveKey = key;
    if (!load())
        return;
    reloadData();
    // One registration is enough for later keys too, as the callback reads m_saveKey when it runs.
    if (!m_reloadObserver.isValid())
        m_reloadObserver = NotificationCenter::defaultCenter().addObserver(
            reloadColorsNotification, {}, [this](const platform::foundation::Notification &) { forceReloadColors(); });
}

// The entries are gathered in a local list first, so a failed load leaves m_colors untouched. A
// stored empty list counts as a success and clears the swatches.
bool VXColorCollectionViewController::load()
{
    if (!m_saveKey)
        return false;
    const QVariant stored = UserDefaults::standard().objectForKey(*m_saveKey);
    if (stored.typeId() != QMetaType::QVariantList && stored.typeId() != QMetaType::QStringList)
        return false;
    QList<Color> colors;
    for (const QVariant &entry : stored.toList()) {
        // One element that is not text spoils the whole list.
        if (entry.typeId() != QMetaType::QString)
            return false;
        colors.append(NSColorExtension::colorWithName(entry.toString()));
    }
    // Keeps the save inside setColors from writing back what was just read; the rows are still
    // updated.
    m_loading = true;
    setColors(colors);
    m_loading = false;
    return true;
}

void VXColorCollectionViewController::setColors(const QList<Color> &colors)
{
    m_colors = colors;
    save();
}

void VXColorCollectionViewController::save()
{
    if (!m_loading && m_saveKey) {
        QStringList texts;
        for (const Color &color : std::as_const(m_colors))
            texts.append(NSColorExtension::name(color));
        UserDefaults::standard().setObject(texts, *m_saveKey);
    }
    updateRows();
}

// The last cell in a row has no gap after it, so one gap is added to the width: at 120 wide, (120
// + 5) / (20 + 5) gives 5 cells, where 120 / 25 would give 4. The collection view must be set, as
// it is used unchecked.
int VXColorCollectionViewController::cellsPerRow() const
{
    // A grid narrower than one cell still holds one cell per row.
    return std::max(1, int(std::floor((m_collectionView->width() + interItemSpacing) / (itemSize + interItemSpacing))));
}

int VXColorCollectionViewController::rowCount() const
{
    // The extra one is the add cell: with 5 cells per row, 5 swatches make 6 cells and need 2
    // rows.
    return std::max(1, int(std::ceil(double(m_colors.size() + 1) / cellsPerRow())));
}

void VXColorCollectionViewController::updateRows()
{
    if (!m_collectionView)
        return;
    // The last row has no gap below it: 3 rows take 25 * 3 - 5 = 70.
    const auto heightOf = [](int rows) { return int((lineSpacing + itemSize) * rows - lineSpacing); };
    const int perRowBefore = cellsPerRow();
    ScrollView *scrollView = ScrollView::enclosingScrollView(m_collectionView);
    if (scrollView) {
        // The grid fills the scroll view's width; past three rows a scroller takes its share.
        scrollView->setHasVerticalScroller(false);
        // Measured with the scroller off, so the row count is judged at full width. The scroller
        // can only take width away, so a grid that passes three rows here still does so
        // afterwards.
        m_collectionView->setFixedWidth(scrollView->contentView()->width());
        if (rowCount() > 3) {
            scrollView->setHasVerticalScroller(true);
            m_collectionView->setFixedWidth(scrollView->contentView()->width());
        }
    }
    const int rows = std::clamp(rowCount(), 1, 3);
    m_minRowsVisible = rows;
    // A new width can change the column count, which leaves the existing cells at places worked
    // out for the old one.
    if (cellsPerRow() != perRowBefore)
        placeCells();
    // With a scroll view the grid holds every row and the scroll view shows up to three.
    QWidget *shown = scrollView ? static_cast<QWidget *>(scrollView) : m_collectionView.data();
    if (scrollView)
        m_collectionView->setFixedHeight(heightOf(rowCount()));
    // The signal is sent only when the visible height really changes, so adding a swatch to a row
    // with room stays silent.
    if (shown->height() == heightOf(rows))
        return;
    shown->setFixedHeight(heightOf(rows));
    emit rowsChanged();
}

void VXColorCollectionViewController::placeCells()
{
    const QList<VXColorItemView *> shown = cells();
    for (int index = 0; index < shown.size(); ++index)
        shown[index]->setGeometry(cellFrame(index));
}

QList<VXColorItemView *> VXColorCollectionViewController::cells() const
{
    QList<VXColorItemView *> result;
    for (const auto &item : m_items) {
        if (item && item->isViewLoaded())
            result.append(item->itemView());
    }
    return result;
}

// Cells fill the rows from left to right: with 5 per row, index 7 is column 2 of row 1, at x = 50
// and y = 25.
QRect VXColorCollectionViewController::cellFrame(int index) const
{
    const int perRow = cellsPerRow();
    const double x = (index % perRow) * (itemSize + interItemSpacing);
    const double y = (index / perRow) * (itemSize + lineSpacing);
    return QRect(int(x), int(y), int(itemSize), int(itemSize));
}

void VXColorCollectionViewController::reloadData(const QList<int> &previousIndices)
{
    // A cell may be the one whose click or menu is being handled.
    for (const auto &item : std::as_const(m_items)) {
        if (!item)
            continue;
        if (item->isViewLoaded()) {
            // Deletion waits for the event loop, so the old cell is hidden at once to keep it from
            // showing among the new ones.
            item->view()->hide();
            item->view()->deleteLater();
        }
        item->deleteLater();
    }
    m_items.clear();
    if (!m_collectionView)
        return;
    // Runs one past the last colour to make the add cell, which is marked by having no represented
    // colour.
    for (int index = 0; index <= m_colors.size(); ++index) {
        auto *item = new VXColorCollectionViewItem(this);
        item->setCollectionView(m_collectionView);
        m_items.append(item);
        VXColorItemView *cell = item->itemView();
        if (!cell)
            continue;
        item->setRepresentedObject(index < m_colors.size() ? std::optional<Color>(m_colors[index]) : std::nullopt);
        cell->setParent(m_collectionView);
        // A cell that was elsewhere before a move or a deletion slides from there to its place.
        const int previous = index < previousIndices.size() ? previousIndices[index] : index;
        cell->setGeometry(cellFrame(previous));
        cell->show();
        if (previous != index)
            platform::controls::Animator(cell).setFrame(cellFrame(index));
        const auto indexOf = [this, item] { return int(m_items.indexOf(item)); };
        connect(cell, &VXColorItemView::clicked, this, [this, indexOf] { selectItem(indexOf()); });
        connect(cell, &VXColorItemView::dragStarted, this, [this, indexOf] { beginDrag(indexOf()); });
        connect(cell, &VXColorItemView::draggedOut, this, [this, indexOf] { dragOut(indexOf()); });
        // The point arrives in the cell's own coordinates, while dropIndexAt compares against cell
        // geometry in the grid's.
        connect(cell, &VXColorItemView::dragEnded, this, [this, cell](const QPointF &point) {
            dropAt(cell->mapTo(m_collectionView.data(), point));
        });
    }
}

void VXColorCollectionViewController::selectItem(int index)
{
    if (index >= 0 && index < m_colors.size()) {
        if (m_delegate)
            m_delegate->controllerDidSelect(this, m_colors[index]);
        return;
    }
    if (!m_delegate)
        return;
    if (const std::optional<Color> color = m_delegate->colorForController(this)) {
        m_colors.append(*color);
        // Must come before reloadData: it resizes the grid, and the new cells take their places
        // from that size.
        save();
        reloadData();
        // The add cell, now after the new swatch, stays in sight.
        ScrollView::scrollRectToVisible(m_collectionView, cellFrame(int(m_colors.size())));
    }
}

bool VXColorCollectionViewController::beginDrag(int index)
{
    if (index < 0 || index >= m_colors.size())
        return false;
    m_dragIndex = index;
    return true;
}

// The index is the cell to drop before, and the colour count itself means the end of the list.
// False is kept for a drag that did not begin here; indices out of range are logged and change
// nothing.
bool VXColorCollectionViewController::acceptDrop(int to)
{
    if (!m_dragIndex) {
        Log::warning(QStringLiteral("Cannot drag color as it comes from different Color list"));
        return false;
    }
    const int from = *m_dragIndex;
    if (from < 0 || from >= m_colors.size() || to < 0 || to > m_colors.size()) {
        Log::warning(QStringLiteral("Could not move color (num of colors %1) from %2 to %3 ")
                         .arg(m_colors.size())
                         .arg(from)
                         .arg(to));
        return true;
    }
    QList<int> previous;
    for (int index = 0; index <= m_colors.size(); ++index)
        previous.append(index);
    // Taking the swatch out moves those after it back by one. Dragging A from A B C D onto D (0 to
    // 3) lands it at 2, giving B C A D, and previous becomes 1, 2, 0, 3, 4. The add cell's entry
    // stays last, as landed never exceeds the last colour's index.
    const int landed = from < to ? to - 1 : to;
    previous.move(from, landed);
    m_colors.move(from, landed);
    save();
    reloadData(previous);
    return true;
}

QMimeData *VXColorCollectionViewController::pasteboardWriter(int index) const
{
    if (index < 0 || index >= m_colors.size())
        return nullptr;
    auto *data = new QMimeData;
    platform::appkit::Pasteboard(data).setPropertyList(NSColorExtension::name(m_colors[index]), dragType);
    return data;
}

// The gaps between cells count as no place too: with cells 20 wide and 5 apart, x = 22 gives -1.
int VXColorCollectionViewController::dropIndexAt(const QPoint &point) const
{
    // Dropped on a cell: before it. Past the add cell there is no place.
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        const QWidget *cell = m_items[index] && m_items[index]->isViewLoaded() ? m_items[index]->view() : nullptr;
        if (cell && cell->geometry().contains(point))
            return int(index);
    }
    return -1;
}

void VXColorCollectionViewController::dropAt(const QPointF &point)
{
    if (const int index = dropIndexAt(point.toPoint()); index >= 0)
        acceptDrop(index);
    // Cleared even when nothing was hit, so a later drop from elsewhere is not taken for a move of
    // this swatch.
    endDrag();
}

void VXColorCollectionViewController::dragOut(int index)
{
    // Leaving the grid, the swatch travels as a real drag: other grids and programs see its text.
    QMimeData *data = pasteboardWriter(index);
    // This also stops the add cell and an index of -1 before m_items is indexed below.
    if (!data)
        return;
    QWidget *cell = m_items[index]->view();
    platform::appkit::DragAndDrop::beginDrag(m_collectionView, data, cell->grab().toImage(),
                                            Qt::CopyAction | Qt::MoveAction);
    endDrag();
}

void VXColorCollectionViewController::deleteColor(const platform::foundation::Notification &notification)
{
    auto *item = qobject_cast<VXColorCollectionViewItem *>(
        notification.userInfo().value(VXColorCollectionViewItem::itemKey).value<QObject *>());
    // An item that is not in this grid gives -1 and is ignored, as is the add cell.
    const int index = item ? int(m_items.indexOf(item)) : -1;
    if (index < 0 || index >= m_colors.size())
        return;
    // The cells after the deleted one, the add cell too, each come from one place further on.
    QList<int> previous;
    // The old colour count equals the number of cells left, the add cell included. Deleting index
    // 1 of 4 swatches gives 0, 2, 3, 4: the first cell stays and the others slide back by one.
    for (int cell = 0; cell < m_colors.size(); ++cell)
        previous.append(cell < index ? cell : cell + 1);
    m_colors.removeAt(index);
    save();
    reloadData(previous);
}

void VXColorCollectionViewController::forceReloadColors()
{
    if (load())
        reloadData();
}

void VXColorCollectionViewController::reload()
{
    if (m_saveKey) {
        // Writing first keeps the current swatches from being replaced by an older stored list;
        // reading back then leaves each colour as its stored text gives it.
        save();
        load();
    }
    reloadData();
}

}  // namespace Tessarine
