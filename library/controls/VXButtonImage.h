#pragma once

#include <QImage>
#include <QString>

#include <array>
#include <memory>
#include <optional>

// One state image of a button: bound to its file and decoded when first asked for, given as
// it is, or composed (the hover look: the normal image with the down image laid over it at half
// opacity). Sets compare their images by identity, so an image is shared, never copied.
class VXButtonImage {
public:
    static std::shared_ptr<VXButtonImage> fromFile(const QString &path);
    static std::shared_ptr<VXButtonImage> fromImage(const QImage &image);
    static std::shared_ptr<VXButtonImage> hoverImageForImage(const std::shared_ptr<VXButtonImage> &normal,
                                                            const std::shared_ptr<VXButtonImage> &down);

    // Decodes on the first call; an unreadable file gives a null image.
    const QImage &image() const;
    bool isDecoded() const { return m_decoded; }
    QString path() const { return m_path; }
    // The size in points (pixels divided by the image's device pixel ratio).
    QSizeF size() const;

private:
    QString m_path;
    std::shared_ptr<VXButtonImage> m_normal;
    std::shared_ptr<VXButtonImage> m_down;
    mutable QImage m_image;
    mutable bool m_decoded = false;
};

// The four images of one part in the order disabled, normal, hover, down; a part without
// images has no set.
using VXButtonImageSet = std::array<std::shared_ptr<VXButtonImage>, 4>;
using VXOptionalImageSet = std::optional<VXButtonImageSet>;
