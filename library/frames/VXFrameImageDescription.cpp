/*
 * Turns a picture file's name into drawing options and holds the decoded picture for a limited
 * time. Setting the URL parses options and name and empties the cache; asking for the image
 * decodes the file if the cache is empty, then restarts the one-shot timer that empties it again.
 * Subclasses work on the same cache, options and timer through the protected members.
 */
#include "library/frames/VXFrameImageDescription.h"

#include "library/resources/ResourceIdentifier.h"

#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Timer.h"
#include "platform/imaging/ImageFile.h"

#include <algorithm>

using platform::foundation::Timer;

VXFrameImageDescription::VXFrameImageDescription(const QString &imageURL)
{
    setImageURL(imageURL);
    setCacheTime(defaultCacheTime);
}

VXFrameImageDescription::~VXFrameImageDescription()
{
    stopCacheTimer();
}

VXFrameImageDescription::PartOptions VXFrameImageDescription::optionsFromString(const std::optional<QString> &options)
{
    PartOptions parsed;
    if (!options)
        return parsed;
    // "8-24-0-3" gives width 8, corner 24, no repeat across and 3 down; "8-24" leaves both repeats
    // at 0, as value() returns an empty text past the end.
    const QStringList parts = options->split(QLatin1Char('-'));
    parsed.width = parts.value(0).toDouble();
    parsed.corner = parts.value(1).toDouble();
    parsed.repeatX = parts.value(2).toUInt();
    parsed.repeatY = parts.value(3).toUInt();
    return parsed;
}

void VXFrameImageDescription::setImageURL(const QString &imageURL)
{
    m_imageURL = imageURL;
    const VXResourceInfo info = QVXExtension::resourceInfo(imageURL);
    m_options = optionsFromString(info.options);
    m_name = QVXExtension::resourceIDNameFor(info);
    m_cachedImage = {};
}

QSizeF VXFrameImageDescription::cornerSize() const
{
    const double side = std::max(m_options.width, m_options.corner);
    return {side, side};
}

platform::imaging::Image VXFrameImageDescription::image()
{
    // A failed decode leaves the cache null, so the next call tries the file again.
    if (m_cachedImage.isNull() && !m_imageURL.isEmpty()) {
        const QImage bitmap = platform::imaging::ImageFile::decode(m_imageURL);
        if (!bitmap.isNull())
            m_cachedImage = platform::imaging::Image::fromBitmap(bitmap);
    }
    updateCacheTimer();
    return m_cachedImage;
}

void VXFrameImageDescription::setCacheTime(double seconds)
{
    m_cacheTime = seconds;
    updateCacheTimer();
}

void VXFrameImageDescription::stopCacheTimer()
{
    if (m_cacheTimer) {
        m_cacheTimer->invalidate();
        m_cacheTimer.reset();
    }
}

void VXFrameImageDescription::updateCacheTimer()
{
    // Off the main thread the timer is left alone, so a picture read there gets no timer of its
    // own.
    if (!platform::foundation::MainQueue::isMainThread())
        return;
    stopCacheTimer();
    if (m_cachedImage.isNull() || !(m_cacheTime > 0))
        return;
    // The destructor invalidates the timer, so it never outlives the part.
    m_cacheTimer = Timer::schedule(m_cacheTime, false, [this](Timer &) { clearCachedImage(); });
}

void VXFrameImageDescription::clearCachedImage()
{
    stopCacheTimer();
    m_cachedImage = {};
}
