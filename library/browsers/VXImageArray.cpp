/*
 * Keeps an ordered list of cached images and an index into it, and tells observers when the image
 * at that index changes. Files enter through addImageAtPath(), directly or by way of a drop view
 * that calls back as its delegate, and leave through currentImage(), which falls back to a
 * placeholder. Navigation goes through setCurrentIndex(), which emits the signal at once and
 * leaves the notification to a zero-delay timer.
 */
#include "library/browsers/VXImageArray.h"

#include "library/browsers/VXDropView.h"
#include "library/resources/BundleImageLookup.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace {

using CacheStrategy = VXCachedImage::CacheStrategy;

constexpr CacheStrategy placeholderStrategy = CacheStrategy::KeepInMemory;
constexpr CacheStrategy currentStrategy = CacheStrategy::DropAfterFiveMinutes;
constexpr CacheStrategy listStrategy = CacheStrategy::DropAfterUse;

}  // namespace

VXImageArray::VXImageArray(QObject *parent)
    : QObject(parent)
{
}

VXImageArray::~VXImageArray()
{
    // The timer's callback captures this list, so one still waiting must be stopped before the
    // members go.
    if (m_timer)
        m_timer->invalidate();
}

VXImageArray &VXImageArray::sharedImageArray()
{
    // Allocated and never deleted, so no destructor runs for it at exit.
    static auto *shared = new VXImageArray;
    return *shared;
}

int VXImageArray::lastIndex() const
{
    // An empty list answers 0 rather than -1, because std::clamp() in setCurrentIndex() needs an
    // upper bound that is not below 0.
    return m_images.isEmpty() ? 0 : int(m_images.size()) - 1;
}

void VXImageArray::addImageAtPath(const QString &path)
{
    auto image = VXCachedImage::cachedImageFile(path, listStrategy);
    if (!image)
        return;
    // Read before the append: only the first image replaces what currentImage() returns, while
    // later ones merely affect hasNext().
    const bool wasEmpty = m_images.isEmpty();
    m_images.append(std::move(image));
    emit navigationChanged();
    if (wasEmpty)
        currentChanged();
}

VXCachedImage::Pointer VXImageArray::currentImage()
{
    if (m_images.isEmpty())
        return placeholder();
    const auto image = m_images.at(currentIndex());
    // Images enter the list with the drop-after-use strategy; being asked for as the current one
    // raises this to five minutes.
    image->setCacheStrategy(currentStrategy);
    return image;
}

int VXImageArray::currentIndex()
{
    m_currentIndex = std::min(m_currentIndex, lastIndex());
    return m_currentIndex;
}

void VXImageArray::setCurrentIndex(int index)
{
    const int clamped = std::clamp(index, 0, lastIndex());
    if (clamped == m_currentIndex)
        return;
    m_currentIndex = clamped;
    emit navigationChanged();
    currentChanged();
}

void VXImageArray::next()
{
    // Past the end the clamp makes this a no-op: with three images and index 2, the requested 3
    // becomes 2 again and nothing is emitted.
    setCurrentIndex(currentIndex() + 1);
}

void VXImageArray::previous()
{
    setCurrentIndex(std::max(currentIndex() - 1, 0));
}

void VXImageArray::selectLast()
{
    setCurrentIndex(lastIndex());
}

bool VXImageArray::hasNext()
{
    return m_images.size() > currentIndex() + 1;
}

bool VXImageArray::hasPrevious()
{
    return currentIndex() != 0;
}

VXCachedImage::Pointer VXImageArray::placeholder()
{
    if (!m_placeholder) {
        const QImage sample = QVXExtension::imageNamed(platform::foundation::Bundle::main(), QStringLiteral("ImageSample"));
        if (!sample.isNull()) {
            m_placeholder = VXCachedImage::cachedNSImage(sample, placeholderStrategy);
        } else {
            QImage grey(1024, 768, QImage::Format_RGB32);
            grey.fill(Qt::lightGray);
            m_placeholder = VXCachedImage::cachedNSImage(grey, currentStrategy);
        }
    }
    return m_placeholder;
}

void VXImageArray::setPlaceholder(VXCachedImage::Pointer placeholder)
{
    // Setting null makes placeholder() build its default again on the next call.
    m_placeholder = std::move(placeholder);
}

void VXImageArray::setPlaceholderName(const QString &name)
{
    const QImage image = QVXExtension::imageNamed(platform::foundation::Bundle::main(), name);
    m_placeholder = VXCachedImage::cachedNSImage(image, currentStrategy);
}

QStringList VXImageArray::acceptedFileExtensions()
{
    return {QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("tif"), QStringLiteral("gif"), QStringLiteral("tiff")};
}

bool VXImageArray::droppedFiles(const QStringList &paths)
{
    const int before = count();
    for (const QString &path : paths)
        addImageAtPath(path);
    // addImageAtPath() skips unusable files silently, so the count tells whether anything arrived.
    // If two of three files load, the later of those two is selected.
    if (count() == before)
        return false;
    selectLast();
    return true;
}

void VXImageArray::setDropView(VXDropView *view)
{
    m_dropView = view;
    if (!view)
        return;
    view->setSupportedTypes(acceptedFileExtensions());
    view->setDelegate(this);
}

VXDropView *VXImageArray::dropView() const { return qobject_cast<VXDropView *>(m_dropView.data()); }

std::optional<bool> VXImageArray::dropViewDroppedFiles(VXDropView *, const QStringList &paths)
{
    return droppedFiles(paths);
}

void VXImageArray::currentChanged()
{
    // A waiting timer already covers this change, so several changes in a row yield one
    // notification.
    if (m_timer && m_timer->isValid())
        return;
    m_timer = platform::foundation::Timer::schedule(0.0, false, [this](platform::foundation::Timer &) {
        // Cleared before posting, so that an observer who changes the selection can schedule
        // another notification.
        m_timer.reset();
        platform::foundation::NotificationCenter::defaultCenter().post(currentChangedNotification, this);
    }, this);
}
