#pragma once

#include "platform/imaging/Image.h"

#include <QSizeF>
#include <QString>

#include <memory>

namespace platform::foundation {
class Timer;
}

// One picture part of a frame (a mask or a shade). Its file name's options "width-corner-
// repeatX-repeatY" give the border width the picture is drawn for, the size of its corner piece
// and how many pattern periods its middle pieces hold (0: stretched). The picture is read on
// first use and dropped cacheTime seconds after its last use on the main thread.
class VXFrameImageDescription {
public:
    struct PartOptions {
        double width = 1.0;
        double corner = 0.0;
        unsigned repeatX = 0;
        unsigned repeatY = 0;
    };
    static constexpr double defaultCacheTime = 300;

    VXFrameImageDescription() = default;
    explicit VXFrameImageDescription(const QString &imageURL);
    virtual ~VXFrameImageDescription();
    VXFrameImageDescription(const VXFrameImageDescription &) = delete;
    VXFrameImageDescription &operator=(const VXFrameImageDescription &) = delete;

    // No options: width 1; an empty options text: width 0. Missing numbers count as 0.
    static PartOptions optionsFromString(const std::optional<QString> &options);

    // Null when the file cannot be read. Restarts the cache timer.
    virtual platform::imaging::Image image();
    // A square as large as the larger of width and corner.
    QSizeF cornerSize() const;

    const QString &imageURL() const { return m_imageURL; }
    // Rereads the options and name from the new file's name and drops the held picture.
    void setImageURL(const QString &imageURL);
    const QString &name() const { return m_name; }
    double width() const { return m_options.width; }
    double corner() const { return m_options.corner; }
    unsigned repeatX() const { return m_options.repeatX; }
    unsigned repeatY() const { return m_options.repeatY; }
    double maxCorner() const { return m_maxCorner; }
    void setMaxCorner(double maxCorner) { m_maxCorner = maxCorner; }
    double cacheTime() const { return m_cacheTime; }
    void setCacheTime(double seconds);
    bool holdsImage() const { return !m_cachedImage.isNull(); }
    // The timer's action: drops the held picture.
    virtual void clearCachedImage();

protected:
    void setOptions(const PartOptions &options) { m_options = options; }
    // Reads the picture from another file from now on, keeping the name and the options.
    void moveImageFile(const QString &path) { m_imageURL = path; }
    const PartOptions &options() const { return m_options; }
    void setCachedImage(const platform::imaging::Image &image) { m_cachedImage = image; }
    const platform::imaging::Image &cachedImage() const { return m_cachedImage; }
    // Main thread only: restarts the one-shot drop timer while a picture is held.
    void updateCacheTimer();
    void stopCacheTimer();

private:
    QString m_imageURL;
    platform::imaging::Image m_cachedImage;
    PartOptions m_options;
    QString m_name;
    double m_cacheTime = 0;
    std::shared_ptr<platform::foundation::Timer> m_cacheTimer;
    double m_maxCorner = 0;
};
