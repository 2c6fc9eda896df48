#pragma once

#include "library/browsers/VXDropViewDelegate.h"
#include "library/foundation/VXCachedImage.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

// A browsable list of cached images with a current index and a placeholder shown while the list
// is empty. Changes of the current image are announced once per pass of the event loop with the
// notification "VXIACurrentChangedNotification" (object: the list). Main thread only.
class VXDropView;

class VXImageArray : public QObject, public VXDropViewDelegate {
    Q_OBJECT

public:
    static inline const QString currentChangedNotification = QStringLiteral("VXIACurrentChangedNotification");

    explicit VXImageArray(QObject *parent = nullptr);
    ~VXImageArray() override;

    // The process-wide list, created on first use.
    static VXImageArray &sharedImageArray();

    // Adds the image of the file, dropped from memory after each use; nothing when it cannot be made.
    void addImageAtPath(const QString &path);
    int count() const { return int(m_images.size()); }

    // The current image (kept in memory five minutes after use), or the placeholder when the list
    // is empty.
    VXCachedImage::Pointer currentImage();

    // Kept at or below the last index (0 for an empty list).
    int currentIndex();
    void setCurrentIndex(int index);
    void next();
    void previous();
    void selectLast();
    bool hasNext();
    bool hasPrevious();

    // On first use the main bundle's image "ImageSample" (always kept in memory), or, without one,
    // a light grey 1024 by 768 image (kept five minutes after use).
    VXCachedImage::Pointer placeholder();
    void setPlaceholder(VXCachedImage::Pointer placeholder);
    void setPlaceholderName(const QString &name);

    // The file extensions a drop target feeding the list accepts.
    static QStringList acceptedFileExtensions();
    // Adds the dropped files; when the count changed selects the last image and answers true.
    bool droppedFiles(const QStringList &paths);
    // Keeps the view, which then takes the accepted extensions and feeds droppedFiles().
    void setDropView(VXDropView *view);
    VXDropView *dropView() const;
    std::optional<bool> dropViewDroppedFiles(VXDropView *view, const QStringList &paths) override;

signals:
    // hasNext() or hasPrevious() may have changed.
    void navigationChanged();

private:
    int lastIndex() const;
    void currentChanged();

    QList<VXCachedImage::Pointer> m_images;
    int m_currentIndex = 0;
    VXCachedImage::Pointer m_placeholder;
    QPointer<QObject> m_dropView;
    std::shared_ptr<platform::foundation::Timer> m_timer;
};
