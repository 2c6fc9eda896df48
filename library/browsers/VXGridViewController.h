#pragma once

#include "library/browsers/VXGridItemDelegate.h"
#include "library/browsers/VXViewDelegate.h"
#include "library/interface/VXViewController.h"
#include "platform/controls/ScrollView.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QVariant>

#include <array>
#include <memory>
#include <utility>

namespace platform::foundation {
class Timer;
}
class VXGridItem;

// Thumbnails in a scrolling grid of sections, each optionally headed by a background view with a
// title. The columns follow the scroll view's width and share the free width between them; items
// keep their proportions inside cells of one icon size. Layouts animate (slowly while only Shift
// is held). One item is selected (several when allowed); selection, execution, removal, pinning
// and hovering reach the delegate named by the item's context.
//
// The view, the scroll view and its document view (the container, drawn top down) come from the
// interface file. At most 100 sections exist.
class VXGridViewController : public VXViewController, public VXGridItemDelegate, public VXViewDelegate {
    Q_OBJECT
public:
    static constexpr int maximumSections = 100;
    static constexpr qint64 notFound = 9223372036854775807LL;
    static inline const QString iconWidthKey = QStringLiteral("IconWidth");
    using Index = std::pair<qint64, qint64>;

    explicit VXGridViewController(QObject *parent = nullptr);
    ~VXGridViewController() override;

    // A QObject implementing VXGridViewDelegate; held weakly.
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    platform::controls::ScrollView *scrollView() const { return m_scrollView; }
    void setScrollView(platform::controls::ScrollView *scrollView);
    QWidget *container() const { return m_container; }
    QWidget *gridParentView() const { return m_gridParentView; }
    void setGridParentView(QWidget *parent);

    double iconWidth() const { return m_iconSize.width(); }
    // Stored under "IconWidth" and laid out again.
    void setIconWidth(double width);
    QSizeF iconSize() const { return m_iconSize; }
    double aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(double ratio);
    void setMarginWidth(double width);
    void setMarginHeight(double height);
    bool allowMultiSelection() const { return m_allowMultiSelection; }
    void setAllowMultiSelection(bool allow) { m_allowMultiSelection = allow; }
    VXGridItem *selectedItem() const { return m_selectedItem; }

    // 0 shows the top of the grid, 1 its bottom; 0 while everything fits.
    double scrollPosition() const;
    void setScrollPosition(double position);

    // The new section's index; the last one's (logged) when 100 exist already.
    int addSectionWithSettings(unsigned settings, QWidget *background = nullptr);
    // The new item, or null when `section` does not exist.
    VXGridItem *addImage(const QImage &image, const QString &title, const QVariant &context, const QVariant &sortTag,
                         int section);
    void addGridItem(VXGridItem *item, int section, bool instant = false);
    void centerGridItem(VXGridItem *item);
    void sortItems(int section);
    Index indexForObjectWithContext(const QVariant &context) const;
    VXGridItem *gridItemForContext(const QVariant &context) const;
    QList<VXGridItem *> gridItemsInSection(int section) const;
    int sectionCount() const { return int(m_sections.size()); }
    VXGridItem *removeItemAtIndex(Index index, bool animated);
    void removeItemWithContext(const QVariant &context);
    void removeItemsInSection(int section, bool animated);
    void removeSection(int section);
    void removeAllSections();
    void deselectAllItems();
    void instantReplaceGridItems(const QList<VXGridItem *> &items, int section);

    enum class LayoutRefresh {
        AtOnce,
        // Items are re-placed only when the column count changed.
        AnimatedOnNewColumns,
        Animated,
    };
    void refreshLayout(LayoutRefresh refresh);
    void setNeedsLayout(bool needs);
    bool layoutPending() const;
    // How many columns fit and the extra gap between them, for a scroll view of that width with
    // a vertical scroller of that width.
    struct Columns {
        int count;
        double gap;
        // The left edge of column i.
        double x(int column) const { return left + (gap + iconWidth) * column; }
        double left;
        double iconWidth;
    };
    static Columns columnsFor(double scrollWidth, double scrollerWidth, const QSizeF &margin, const QSizeF &spacing,
                              double iconWidth);
    // Shows the items whose cells lie within a screen's height of the visible area and hides the
    // others, which also give up the pixels of their image files; run after layouts and scrolls.
    void updateItemsInSight();
    int itemsInSight() const { return m_itemsInSight; }
    // The columns of the last full layout of this grid.
    int lastColumnCount() const { return m_lastColumnCount; }

    // The view's and the items' reports.
    void viewDidAutoresize(VXImageView *view) override;
    bool answersViewWasClicked() const override { return true; }
    void viewWasClicked(VXImageView *view) override;
    void backgroundClicked();
    void gridItemWasSelected(VXGridItem *item) override;
    void gridItemWasExecuted(VXGridItem *item) override;
    void gridItemShouldRemove(VXGridItem *item) override;
    void gridItemChangedPinState(VXGridItem *item, bool pinned) override;
    void gridItemChangedHoverState(VXGridItem *item, bool hovered) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class VXGridViewDelegate *gridDelegate() const;
    void viewDidScroll();

    QList<QList<VXGridItem *>> m_sections;
    std::array<unsigned, maximumSections> m_settings{};
    std::array<QPointer<QWidget>, maximumSections> m_backgrounds{};
    QPointer<QObject> m_delegate;
    QSizeF m_iconSize;
    double m_aspectRatio = 1.0;
    bool m_allowMultiSelection = false;
    QPointer<VXGridItem> m_selectedItem;
    QSizeF m_margin{5, 35};
    QSizeF m_gridSpacing{15, 15};
    std::shared_ptr<platform::foundation::Timer> m_layoutTimer;
    QPointer<platform::controls::ScrollView> m_scrollView;
    QPointer<QWidget> m_container;
    QPointer<QWidget> m_gridParentView;
    QMetaObject::Connection m_scrollConnection;
    int m_lastColumnCount = 0;
    int m_itemsInSight = 0;
};
