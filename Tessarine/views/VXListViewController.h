#pragma once

#include "Tessarine/views/VXListRowViewDelegate.h"
#include "Tessarine/views/VXListViewControllerDelegate.h"
#include "Tessarine/foundation/WeakInterface.h"
#include "platform/controls/ViewController.h"

#include <QPointer>

#include <optional>

#include "platform/controls/StackView.h"

#include <QLabel>

namespace Tessarine {

class VXListRowView;

// A list of rows in a vertical stack view, with an optional footer below them. It inserts,
// removes and moves rows with short animations, keeps at most one selected row, toggles marks,
// passes on the opening and closing of rows, reorders rows dragged by their grips, and reports
// each change to its delegate (the editable and row reports only when the delegate also adopts
// those interfaces, asked anew for every report). Reports are sent before the operation returns,
// while its animation still runs.
//
// Rows lie in the stack's centre group, the footer alone in its bottom group. With topToBottom
// logical row i is the i-th from the top; with bottomToTop the order is reversed. Insertions
// report the logical position, removals and moves stack positions. Removing the selected row
// keeps it as selectedRow (held through a guarded pointer: a row deleted afterwards reads as
// none). Positions out of range are refused with a warning.
class VXListViewController : public platform::controls::ViewController, public VXListRowViewDelegate {
    Q_OBJECT
public:
    enum class Order { topToBottom = 0, bottomToTop = 1 };
    static std::optional<Order> orderFromRaw(int raw);
    static constexpr int notFound = -1;

    explicit VXListViewController(QObject *parent = nullptr);
    ~VXListViewController() override;

    VXListViewControllerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(VXListViewControllerDelegate *delegate) { m_delegate = delegate; }
    Order order() const { return m_order; }
    void setOrder(Order order) { m_order = order; }
    bool topToBottomOrder() const { return m_order == Order::topToBottom; }
    void setTopToBottomOrder(bool topToBottom) { m_order = topToBottom ? Order::topToBottom : Order::bottomToTop; }
    QString rowName() const { return m_rowName; }
    void setRowName(const QString &name) { m_rowName = name; }

    // The stack that holds rows and footer: the view when it is a stack view, else one made
    // inside the view on first use (with a warning, once).
    platform::controls::StackView *stackView();

    void addRow(VXListRowView *row);
    void insertRow(VXListRowView *row, int index);
    void removeRow(VXListRowView *row) override;
    void removeRowAt(int index);
    void moveRow(int from, int to);
    // In stack positions: `to` is an insertion position among the centre group's views.
    void moveRowInStack(VXListRowView *row, int from, int to);

    VXListRowView *selectedRow() const { return m_selectedRow; }
    void setSelectedRow(VXListRowView *row);
    int selectedIndex();

    // The rows in logical order; empty when the centre group holds a view that is not a row.
    QList<VXListRowView *> rows();
    // The row at a logical index, or null.
    VXListRowView *at(int index);
    // The centre group's views in stack order, rows or not.
    QList<QWidget *> stackOrder();
    std::optional<int> indexFor(const QObject *context);
    VXListRowView *rowFor(const QObject *context);

    QWidget *footer() const { return m_footer; }
    void setFooter(QWidget *footer);

    void rowWasClicked(VXListRowView *row) override;
    void toggleMarkWithRow(VXListRowView *row) override;
    void rowDidOpen(VXListRowView *row, bool visible) override;
    void rowDrag(VXListRowView *row, VXColorDragView *grip, int phase) override;

    // The snapshot drawn over the rows while one is dragged; null otherwise.
    QLabel *liftedSnapshot() const { return m_lifted; }

private:
    int centreCount();
    void changeSelection(VXListRowView *row);
    void lift(VXListRowView *row);
    void follow(VXListRowView *row, VXColorDragView *grip);
    void drop(VXListRowView *row);

    WeakInterface<VXListViewControllerDelegate> m_delegate;
    QPointer<platform::controls::StackView> m_ownStackView;
    Order m_order = Order::topToBottom;
    QPointer<VXListRowView> m_selectedRow;
    QString m_rowName = QStringLiteral("Row");
    QPointer<QWidget> m_footer;
    QPointer<QLabel> m_lifted;
};

}  // namespace Tessarine
