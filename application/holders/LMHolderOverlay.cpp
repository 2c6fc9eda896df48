/*
 * Resolves an overlay name to a picture file, holds the loaded picture with its name and origin,
 * and blends it over a holder's picture. A lookup result from find goes to take, which loads it;
 * composedOver then reads the stored picture, intensity and blend name, and returns its input
 * unchanged when there is nothing to blend.
 */
#include "application/holders/LMHolderOverlay.h"

#include "application/package/LMImageLocator.h"

#include "library/compositing/VXAdjustableBlendFilter.h"
#include "library/resources/LocalizedText.h"

#include <QFileInfo>
#include <QTransform>

namespace {
// Overlays are pictures the person picks now and then: their memory copy goes five minutes after use.
constexpr auto overlayStrategy = VXCachedImage::CacheStrategy::DropAfterFiveMinutes;
} // namespace

QString LMHolderOverlay::noOverlayName()
{
    return QVXExtension::localized(QStringLiteral("No Overlay"));
}

std::optional<LMHolderOverlay::Found> LMHolderOverlay::find(const QString &name, const QString &bundle, bool chosen)
{
    if (name.isEmpty())
        return std::nullopt;
    std::optional<QString> path;
    // An absolute path is tried as a file of its own only when chosen is set; otherwise, or when
    // that yields nothing, the locator searches for the name.
    if (chosen && QFileInfo(name).isAbsolute())
        path = LMImageLocator::chosenFile(name);
    if (!path)
        path = LMImageLocator(bundle).pathForImageName(name);
    // Last try, without folders: "/a/b/grain.png" is searched for as "grain.png".
    if (!path)
        path = LMImageLocator(bundle).pathForImageName(QFileInfo(name).fileName());
    if (!path)
        return std::nullopt;
    const QString behind = LMImageLocator::nameBehindResourceFolder(*path);
    if (!behind.isEmpty())
        return Found{*path, behind, true};
    return Found{*path, QFileInfo(*path).fileName(), false};
}

void LMHolderOverlay::take(const std::optional<Found> &found)
{
    VXCachedImage::Pointer image = found ? VXCachedImage::cachedImageFile(found->path, overlayStrategy) : nullptr;
    if (!image) {
        m_isBundleOverlay = true;
        m_name = noOverlayName();
        m_path.clear();
        return;
    }
    m_image = std::move(image);
    m_isBundleOverlay = found->isResource;
    m_name = found->name;
    // Only a file outside the resource folders keeps its path; a resource is identified by name
    // alone.
    m_path = found->isResource ? QString() : found->path;
}

void LMHolderOverlay::clear()
{
    // With nothing found, take resets the name, path and flag but leaves m_image, so the picture
    // is dropped separately.
    take(std::nullopt);
    m_image.reset();
}

void LMHolderOverlay::setStoredImage(VXCachedImage::Pointer image, const QString &name)
{
    m_image = std::move(image);
    m_name = name;
    m_path.clear();
    m_isBundleOverlay = false;
}

void LMHolderOverlay::setImage(VXCachedImage::Pointer image)
{
    m_image = std::move(image);
}

platform::imaging::Image LMHolderOverlay::composedOver(const platform::imaging::Image &picture, const QRectF &area) const
{
    if (!m_image || picture.isNull() || area.width() <= 0 || area.height() <= 0)
        return picture;
    const platform::imaging::Image overlay = m_image->ciImage();
    const QRectF extent = overlay.isNull() ? QRectF() : overlay.extent();
    if (extent.width() <= 0 || extent.height() <= 0)
        return picture;
    // QTransform applies the last call first: extent origin to zero, scale, then move to the area.
    // A 200 x 100 overlay at the origin over a 400 x 300 area at (10, 20) scales by 2 and 3, so
    // its corner (200, 100) lands on (410, 320); proportions may change.
    QTransform cover;
    cover.translate(area.x(), area.y());
    cover.scale(area.width() / extent.width(), area.height() / extent.height());
    cover.translate(-extent.x(), -extent.y());

    VXAdjustableBlendFilter::registerClassOnce();
    VXAdjustableBlendFilter blend;
    blend.setDefaults();
    blend.setValue(QStringLiteral("inputSwitchImages"), true);
    // An unset intensity or empty blend name leaves the filter's default in place.
    if (m_intensity)
        blend.setValue(VXFilter::intensityKey, *m_intensity);
    if (!m_blendName.isEmpty())
        blend.setValue(QStringLiteral("inputBlendName"), m_blendName);
    blend.setValue(VXFilter::imageKey, QVariant::fromValue(picture));
    blend.setValue(VXFilter::backgroundKey, QVariant::fromValue(overlay.transformed(cover)));
    return blend.outputImage();
}
