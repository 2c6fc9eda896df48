#pragma once

#include "library/foundation/VXCachedImage.h"
#include "platform/imaging/Image.h"

#include <QRectF>
#include <QString>

#include <optional>

// A holder's overlay: a picture blended over what the holder shows, with a blend mode and an
// intensity. It is composed after the effect chain, so the screen texture, exports, previews and
// prints all carry it, and it is stretched over the rectangle it is composed into, so it follows
// the holder's size.
//
// Names from descriptions resolve only inside the package, the copied resources and the
// application's resources (LMImageLocator); only the person's own choice may be any regular file.
// A resource overlay is saved by name, a file of the person's by its picture.
class LMHolderOverlay {
public:
    // What a name resolves to: the file, the name to keep and whether it is a resource.
    struct Found {
        QString path;
        QString name;
        bool isResource = false;
    };
    // `bundle` is the holder's package folder; `chosen` allows a path of the person's choice.
    static std::optional<Found> find(const QString &name, const QString &bundle, bool chosen);
    // The localised name shown when there is no overlay.
    static QString noOverlayName();

    QString name() const { return m_name; }
    // For undo: empty without a picture, the path of the person's file, else the name.
    QString restorableName() const { return !m_image ? QString() : m_path.isEmpty() ? m_name : m_path; }
    bool isBundleOverlay() const { return m_isBundleOverlay; }
    VXCachedImage::Pointer image() const { return m_image; }
    bool hasImage() const { return m_image != nullptr; }

    // Takes the found file, or keeps the picture and names "No Overlay" when there is none.
    void take(const std::optional<Found> &found);
    // No overlay at all.
    void clear();
    // A picture read from a package, with the name it was saved under.
    void setStoredImage(VXCachedImage::Pointer image, const QString &name);
    void setImage(VXCachedImage::Pointer image);

    QString blendName() const { return m_blendName; }
    void setBlendName(const QString &name) { m_blendName = name; }
    std::optional<double> intensity() const { return m_intensity; }
    void setIntensity(std::optional<double> intensity) { m_intensity = intensity; }

    // The picture with the overlay stretched over `area` blended on top; the picture itself
    // without an overlay.
    platform::imaging::Image composedOver(const platform::imaging::Image &picture, const QRectF &area) const;

private:
    QString m_name;
    QString m_path;
    bool m_isBundleOverlay = false;
    VXCachedImage::Pointer m_image;
    QString m_blendName;
    std::optional<double> m_intensity;
};
