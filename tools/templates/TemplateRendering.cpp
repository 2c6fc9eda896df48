#include "TemplateRendering.h"

#include "StandInPhoto.h"
#include "application/windows/LMDocument.h"
#include "application/holders/LMTextholderView.h"
#include "application/windows/LMThemeController.h"
#include "library/foundation/ImageRecipeBitmaps.h"
#include "library/foundation/VXCachedImage.h"
#include "library/foundation/VXImageWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr int backgroundType = 1;
constexpr int objectType = 2;

// Placed image holders, and the canvas where the template has no background of its own.
bool takesPhotos(LMHolder *holder)
{
    const auto *image = dynamic_cast<const LMBasicImageholderView *>(holder);
    return image && !dynamic_cast<const LMTextholderView *>(holder) && image->imageType() != backgroundType
           && image->imageType() != objectType;
}

}  // namespace

TemplateRendering::TemplateRendering(const QString &package)
    : m_package(package)
{
    platform::appkit::DocumentError error;
    m_document = LMDocument::documentWithTemplate(package, &error);
    // The canvas and its holders are built with the document's window, which is never shown.
    if (m_document)
        m_document->makeWindows();
}

TemplateRendering::~TemplateRendering() = default;

QString TemplateRendering::name() const
{
    return QFileInfo(m_package).completeBaseName();
}

int TemplateRendering::fillWithPhotos()
{
    LMThemeController &theme = *m_document->theme();
    std::vector<LMHolder *> holders{theme.canvasHolder()};
    for (const std::shared_ptr<LMHolder> &holder : theme.holders())
        holders.push_back(holder.get());
    int filled = 0;
    for (LMHolder *holder : holders) {
        if (!takesPhotos(holder))
            continue;
        auto *image = static_cast<LMBasicImageholderView *>(holder);
        const QImage photo = standInPhoto(filled, 1200, 800);
        image->loadImage(VXCachedImage::cachedNSImage(photo, VXCachedImage::CacheStrategy::DropAfterFiveMinutes),
                         QStringLiteral("Photo.jpg"));
        ++filled;
    }
    return filled;
}

QImage TemplateRendering::render() const
{
    const QSize size = LMDocument::previewSizeForRatio(m_document->theme()->aspectRatio());
    const LMThemeController::Render render = m_document->theme()->imageWithSize(size, false);
    return render ? QVXExtension::nsImage(render()) : QImage();
}

bool TemplateRendering::writePreview(QString *problem) const
{
    const QDir quickLook(QDir(m_package).filePath(QStringLiteral("QuickLook")));
    const QString preview = quickLook.filePath(QStringLiteral("Preview.jpg"));
    const QString thumbnail = quickLook.filePath(QStringLiteral("Thumbnail.jpg"));
    const QImage image = render();
    if (image.isNull() || !QDir().mkpath(quickLook.path()) || !VXImageWriter::saveImage(image, preview)) {
        *problem = QStringLiteral("cannot render or write %1").arg(preview);
        return false;
    }
    QFile::remove(thumbnail);
    if (::link(QFile::encodeName(preview).constData(), QFile::encodeName(thumbnail).constData()) != 0
        && !QFile::copy(preview, thumbnail)) {
        *problem = QStringLiteral("cannot link or copy %1").arg(thumbnail);
        return false;
    }
    return true;
}
