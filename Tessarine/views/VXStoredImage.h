#pragma once

#include "platform/appkit/Image.h"
#include "platform/imaging/Image.h"

#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform::appkit {
class Pasteboard;
}

namespace Tessarine {

// An image with the file that holds it. Pasted images become files of their own in a folder
// of the caller's: files offered by the pasteboard are cloned or copied (never hard-linked, so
// the stored file never shares the user's), image objects and image data are written anew.
// Immutable once made; its file is neither watched nor deleted here.
class VXStoredImage {
public:
    VXStoredImage() = delete;
    // The image and the file that the caller vouches holds it; nothing is written.
    VXStoredImage(platform::appkit::Image image, QString url);
    // The image of the file; none when no image loads from it.
    static std::shared_ptr<VXStoredImage> fromURL(const QString &url);
    // Writes the image (saveToURL) and keeps the path written, which may differ from the target
    // in its name or extension; none when nothing was written.
    static std::shared_ptr<VXStoredImage> storing(const platform::appkit::Image &image, const QString &url,
                                                  bool overwrite);
    // What the pasteboard offers, stored in the existing folder, in pasteboard order: its image
    // files; when none of them stores, its image; when that gives nothing, its image data.
    static std::vector<std::shared_ptr<VXStoredImage>> imagesFromPasteboard(const platform::appkit::Pasteboard &pasteboard,
                                                                            const QString &folder);

    const platform::appkit::Image &image() const { return m_image; }
    const QString &url() const { return m_url; }
    QSizeF size() const { return m_image.size(); }
    // The image as a recipe, made on first success and kept; null while the image has no bitmap.
    platform::imaging::Image ciImage() const;

private:
    platform::appkit::Image m_image;
    mutable platform::imaging::Image m_ciImage;
    QString m_url;
};

}  // namespace Tessarine
