#include "Tessarine/colour/VXColorCollectionViewController.h"

#include "Tessarine/colour/NSColor+Name.h"
#include "Tessarine/colour/VXColorItemView.h"

#include "platform/foundation/UserDefaults.h"

#include <algorithm>
#include <cmath>

using platform::foundation::Color;
using platform::foundation::NotificationCenter;
using platform::foundation::UserDefaults;

namespace Tessarine {

VXColorCollectionViewController::VXColorCollectionViewController(QObject *parent)
    : QObject(parent)
{
}

VXColorCollectionViewController::~VXColorCollectionViewController()
{
    NotificationCenter::defaultCenter().removeObserver(m_deleteObserver);
    NotificationCenter::defaultCenter().removeObserver(m_reloadObserver);
}

void VXColorCollectionViewController::setCollectionView(platform::appkit::View *view)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(m_deleteObserver);
    m_collectionView = view;
    m_deleteObserver = center.addObserver(VXColorItemView::deleteColorNotification, {},
                                          [this](const platform::foundation::Notification &notification) {
                                              for (const auto &cell : std::as_const(m_cells)) {
                                                  if (cell && notification.object() == cell.data())
                                                      deleteColor(cell);
                                              }
                                          });
    reloadData();
    updateRows();
}

void VXColorCollectionViewController::setSaveKey(const std::optional<QString> &key)
{
    m_saveKey = key;
    if (!load())
        return;
    reloadData();
    if (!m_reloadObserver.isValid())
        m_reloadObserver = NotificationCenter::defaultCenter().addObserver(
            reloadColorsNotification, {}, [this](const platform::foundation::Notification &) { forceReloadColors(); });
}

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

int VXColorCollectionViewController::cellsPerRow() const
{
    // A grid narrower than one cell still holds one cell per row.
    return std::max(1, int(std::floor((m_collectionView->width() + interItemSpacing) / (itemSize + interItemSpacing))));
}

void VXColorCollectionViewController::updateRows()
{
    if (!m_collectionView)
        return;
    const int perRow = cellsPerRow();
    const int rows = std::clamp(int(std::ceil(double(m_colors.size() + 1) / perRow)), 1, 3);
    const int height = int((lineSpacing + itemSize) * rows - lineSpacing);
    m_minRowsVisible = rows;
    if (m_collectionView->height() == height)
        return;
    m_collectionView->setFixedHeight(height);
    emit rowsChanged();
}

QList<VXColorItemView *> VXColorCollectionViewController::cells() const
{
    QList<VXColorItemView *> result;
    for (const auto &cell : m_cells)
        result.append(cell);
    return result;
}

void VXColorCollectionViewController::reloadData()
{
    // A cell may be the one whose click or menu is being handled.
    for (const auto &cell : std::as_const(m_cells)) {
        if (cell) {
            cell->hide();
            cell->deleteLater();
        }
    }
    m_cells.clear();
    if (!m_collectionView)
        return;
    const int perRow = cellsPerRow();
    for (int index = 0; index <= m_colors.size(); ++index) {
        auto *cell = new VXColorItemView(m_collectionView);
        if (index < m_colors.size())
            cell->setColor(m_colors[index]);
        const double x = (index % perRow) * (itemSize + interItemSpacing);
        const double y = (index / perRow) * (itemSize + lineSpacing);
        cell->setGeometry(int(x), int(y), int(itemSize), int(itemSize));
        cell->show();
        connect(cell, &VXColorItemView::clicked, this, [this, cell] { selectItem(int(m_cells.indexOf(cell))); });
        connect(cell, &VXColorItemView::dragStarted, this, [this, cell] { beginDrag(int(m_cells.indexOf(cell))); });
        connect(cell, &VXColorItemView::dragEnded, this, [this, cell](const QPointF &point) {
            dropAt(cell->mapTo(m_collectionView.data(), point));
        });
        m_cells.append(cell);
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
        save();
        reloadData();
    }
}

bool VXColorCollectionViewController::beginDrag(int index)
{
    if (index < 0 || index >= m_colors.size())
        return false;
    m_dragIndex = index;
    return true;
}

bool VXColorCollectionViewController::acceptDrop(int to)
{
    if (!m_dragIndex) {
        qWarning("Warning: Cannot drag color as it comes from different Color list");
        return false;
    }
    const int from = *m_dragIndex;
    if (from < 0 || from >= m_colors.size() || to < 0 || to > m_colors.size()) {
        qWarning("Warning: Could not move color (num of colors %lld) from %d to %d ", qlonglong(m_colors.size()), from, to);
        return true;
    }
    const Color moved = m_colors[from];
    if (from < to) {
        m_colors.insert(to, moved);
        m_colors.removeAt(from);
    } else {
        m_colors.removeAt(from);
        m_colors.insert(to, moved);
    }
    save();
    reloadData();
    return true;
}

void VXColorCollectionViewController::dropAt(const QPointF &point)
{
    // Dropped on a cell: before it. Outside every cell nothing moves.
    for (qsizetype index = 0; index < m_cells.size(); ++index) {
        if (m_cells[index] && m_cells[index]->geometry().contains(point.toPoint())) {
            acceptDrop(int(index));
            break;
        }
    }
    endDrag();
}

void VXColorCollectionViewController::deleteColor(const VXColorItemView *cell)
{
    const int index = int(m_cells.indexOf(cell));
    if (index < 0 || index >= m_colors.size())
        return;
    m_colors.removeAt(index);
    save();
    reloadData();
}

void VXColorCollectionViewController::forceReloadColors()
{
    if (load())
        reloadData();
}

void VXColorCollectionViewController::reload()
{
    if (m_saveKey) {
        save();
        load();
    }
    reloadData();
}

}  // namespace Tessarine
