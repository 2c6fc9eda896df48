#pragma once

#include "Tessarine/colour/VXColorCollectionViewControllerDelegate.h"

#include "platform/appkit/View.h"
#include "platform/foundation/NotificationCenter.h"

#include <QList>
#include <QMimeData>
#include <QPointer>

#include <optional>

namespace Tessarine {

class VXColorCollectionViewItem;
class VXColorItemView;

// The user's swatches under the colour pickers: a grid of cells, one per swatch and a trailing
// add cell, stored in the user defaults under a key its owner chooses (one list per colour
// profile). The grid grows from one to three rows as swatches are added; in a scroll view it holds
// every row and the scroll view shows three, so every swatch and the add cell can be reached.
class VXColorCollectionViewController : public QObject {
    Q_OBJECT
public:
    static inline const QString reloadColorsNotification = QStringLiteral("VXColorCollectionReloadColors");
    // The type a dragged swatch carries its colour text under; the grid takes drops of it and of files.
    static inline const QString dragType = QStringLiteral("public.item");
    // The cells' size and the gaps between them.
    static constexpr double itemSize = 20;
    static constexpr double interItemSpacing = 5;
    static constexpr double lineSpacing = 5;

    explicit VXColorCollectionViewController(QObject *parent = nullptr);
    ~VXColorCollectionViewController() override;

    platform::appkit::View *collectionView() const { return m_collectionView; }
    // The grid the cells are laid out in; its height follows the row count.
    void setCollectionView(platform::appkit::View *view);
    void setDelegate(VXColorCollectionViewControllerDelegate *delegate) { m_delegate = delegate; }

    const std::optional<QString> &saveKey() const { return m_saveKey; }
    // Loads the list stored under the key.
    void setSaveKey(const std::optional<QString> &key);

    const QList<platform::foundation::Color> &colors() const { return m_colors; }
    int minRowsVisible() const { return m_minRowsVisible; }
    // The cells in grid order, the add cell last.
    QList<VXColorItemView *> cells() const;

    // A click on the cell at the index: a swatch goes to the delegate, the add cell appends the
    // delegate's colour.
    void selectItem(int index);
    // Reordering by drag: the drag starts at a swatch of this grid and drops before a cell.
    bool beginDrag(int index);
    void endDrag() { m_dragIndex.reset(); }
    // Refused (false) when the drag did not start in this grid.
    bool acceptDrop(int to);
    // What a drag of the cell at the index carries: the swatch's colour text under dragType; null
    // for the add cell.
    QMimeData *pasteboardWriter(int index) const;
    // Writes the list, reads it back and rebuilds the grid.
    void reload();
    // Reads the list again from the defaults.
    void forceReloadColors();

signals:
    // The grid's height changed with its row count.
    void rowsChanged();

private:
    bool load();
    void setColors(const QList<platform::foundation::Color> &colors);
    void save();
    int cellsPerRow() const;
    // Rows of the whole grid, the add cell included.
    int rowCount() const;
    // Sizes the grid (and the scroll view around it, when there is one) to the rows.
    void updateRows();
    // Puts every cell at its place in the grid.
    void placeCells();
    QRect cellFrame(int index) const;
    // previousIndices: where each cell was before a move or deletion, for the cells to slide from.
    void reloadData(const QList<int> &previousIndices = {});
    void dropAt(const QPointF &point);
    int dropIndexAt(const QPoint &point) const;
    void dragOut(int index);
    void deleteColor(const platform::foundation::Notification &notification);

    QPointer<platform::appkit::View> m_collectionView;
    VXColorCollectionViewControllerDelegate *m_delegate = nullptr;
    std::optional<QString> m_saveKey;
    bool m_loading = false;
    QList<platform::foundation::Color> m_colors;
    int m_minRowsVisible = 1;
    std::optional<int> m_dragIndex;
    QList<QPointer<VXColorCollectionViewItem>> m_items;
    platform::foundation::ObserverToken m_deleteObserver;
    platform::foundation::ObserverToken m_reloadObserver;
};

}  // namespace Tessarine
