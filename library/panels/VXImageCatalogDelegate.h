#pragma once

#include <QString>

class VXImageCatalog;

// What the opener of the image catalogue hears; the opener is a QObject implementing this.
class VXImageCatalogDelegate {
public:
    virtual ~VXImageCatalogDelegate() = default;
    // A thumbnail was chosen: the path of its full image. The catalogue closes right after.
    virtual void imageCatalogSelectImageWithPath(VXImageCatalog *catalog, const QString &path) = 0;
    // The catalogue starts to close.
    virtual void imageCatalogDidClose(VXImageCatalog *catalog) {}
};
