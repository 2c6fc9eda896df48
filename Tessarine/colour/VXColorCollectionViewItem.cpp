/*
 * Hands one swatch colour to a cell view and turns that view's delete notification into one posted
 * for the whole grid, with this cell attached. The colour may be set before or after the view
 * loads, as both paths end in refresh, which waits for a loaded view.
 */
#include "Tessarine/colour/VXColorCollectionViewItem.h"

#include "Tessarine/colour/VXColorItemView.h"

using platform::foundation::NotificationCenter;

namespace Tessarine {

VXColorCollectionViewItem::VXColorCollectionViewItem(QObject *parent)
    : ViewController(parent)
{
}

VXColorCollectionViewItem::~VXColorCollectionViewItem()
{
    NotificationCenter::defaultCenter().removeObserver(m_deleteObserver);
}

void VXColorCollectionViewItem::setRepresentedObject(const std::optional<platform::foundation::Color> &color)
{
    m_representedObject = color;
    refresh();
}

VXColorItemView *VXColorCollectionViewItem::itemView()
{
    return qobject_cast<VXColorItemView *>(view());
}

void VXColorCollectionViewItem::viewDidLoad()
{
    ViewController::viewDidLoad();
    refresh();
    QWidget *loaded = view();
    // The callback captures this, so the destructor has to remove the observer. A cell with no
    // grid, or whose grid is gone, posts nothing.
    m_deleteObserver = NotificationCenter::defaultCenter().addObserver(
        VXColorItemView::deleteColorNotification, loaded, [this](const platform::foundation::Notification &) {
            if (m_collectionView)
                NotificationCenter::defaultCenter().post(deleteColorNotification, m_collectionView.data(),
                                                         {{itemKey, QVariant::fromValue<QObject *>(this)}});
        });
}

void VXColorCollectionViewItem::refresh()
{
    if (!isViewLoaded())
        return;
    if (auto *cell = qobject_cast<VXColorItemView *>(view()))
        cell->setColor(m_representedObject);
}

}  // namespace Tessarine
