// The image holder as the image catalogue's delegate: one holder at a time, on its category.
#include "application/holders/LMBasicImageholderView.h"

#include "library/interface/VXChildSupportWindow.h"
#include "library/panels/VXDrawerRoom.h"
#include "library/panels/VXImageCatalog.h"
#include "library/panels/VXWindowDrawer.h"

#include <QPointer>

using platform::imaging::Image;

namespace {

// The catalogue serves one holder at a time, on one category.
QPointer<LMBasicImageholderView> &catalogDelegate()
{
    static QPointer<LMBasicImageholderView> delegate;
    return delegate;
}

int &catalogCategory()
{
    static int category = 0;
    return category;
}

}  // namespace

int LMBasicImageholderView::imageCatalogCategory() const
{
    if (m_model->imageType() == 1 || (inherits("LMCanvasView") && m_model->imageType() != 2))
        return 0;
    return 1;
}

LMBasicImageholderView *LMBasicImageholderView::imageCatalogDelegate()
{
    return catalogDelegate();
}

int LMBasicImageholderView::imageCatalogShownCategory()
{
    return catalogCategory();
}

bool LMBasicImageholderView::catalogDelegateIsThis() const
{
    return catalogDelegate() == this;
}

bool LMBasicImageholderView::showImageCatalog()
{
    if (catalogDelegateIsThis()) {
        imageCatalogDidClose();
        return false;
    }
    presentImageCatalog(imageCatalogCategory());
    return true;
}

void LMBasicImageholderView::presentImageCatalog(int category)
{
    catalogCategory() = category;
    catalogDelegate() = this;
    if (!isInWindow())
        return;
    VXImageCatalog &catalog = VXImageCatalog::sharedImageCatalog();
    catalog.setActiveCategory(imageCatalogShownCategory());
    // The catalogue slides out under the tool bar, over the sidebar alone, which makes room for it
    // so that the canvas beside it stays whole.
    QWidget *content = window()->findChild<QWidget *>(QStringLiteral("contentArea"));
    if (catalog.view() && catalog.windowDrawer())
        VXDrawerRoom::keep(catalog.windowDrawer()->drawerWindow(), catalog.view()->width(),
                           window()->findChild<QWidget *>(QStringLiteral("sidebar")));
    catalog.showRight(true, content ? content : window(), imageCatalogDelegate());
}

void LMBasicImageholderView::imageCatalogSelectImageWithPath(const QString &path)
{
    loadImage(nullptr, path);
}

void LMBasicImageholderView::imageCatalogDidClose()
{
    if (catalogDelegateIsThis()) {
        catalogDelegate() = nullptr;
        VXImageCatalog::sharedImageCatalog().closeForDelegate(this);
    }
    if (!isEditable())
        setIsActive(false);
}

void LMBasicImageholderView::imageCatalogSelectImageWithPath(VXImageCatalog *, const QString &path)
{
    imageCatalogSelectImageWithPath(path);
}

void LMBasicImageholderView::imageCatalogDidClose(VXImageCatalog *)
{
    imageCatalogDidClose();
}
