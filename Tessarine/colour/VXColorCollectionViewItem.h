#pragma once

#include "platform/controls/ViewController.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/NotificationCenter.h"

#include <optional>

namespace Tessarine {

class VXColorItemView;

// One cell of the swatch grid, its view a VXColorItemView from the interface file
// "VXColorCollectionViewItem". The represented object is the swatch colour, none for the add cell.
// A Delete from the view's menu is passed on to the grid's controller with this cell.
class VXColorCollectionViewItem : public platform::controls::ViewController {
    Q_OBJECT
public:
    static inline const QString deleteColorNotification = QStringLiteral("ItemDeleteColor");
    static inline const QString itemKey = QStringLiteral("Item");

    explicit VXColorCollectionViewItem(QObject *parent = nullptr);
    ~VXColorCollectionViewItem() override;

    const std::optional<platform::foundation::Color> &representedObject() const { return m_representedObject; }
    void setRepresentedObject(const std::optional<platform::foundation::Color> &color);

    // The grid this cell lies in; the cell's delete notification names it.
    QWidget *collectionView() const { return m_collectionView; }
    void setCollectionView(QWidget *collectionView) { m_collectionView = collectionView; }

    // The view as a swatch cell; null when the interface file gave another view or none.
    VXColorItemView *itemView();

protected:
    void viewDidLoad() override;
    const QMetaObject *interfaceSearchEnd() const override { return &staticMetaObject; }

private:
    void refresh();

    std::optional<platform::foundation::Color> m_representedObject;
    QPointer<QWidget> m_collectionView;
    platform::foundation::ObserverToken m_deleteObserver;
};

}  // namespace Tessarine
