#pragma once

#include "platform/appkit/View.h"

#include <QImage>

#include <memory>
#include <optional>

namespace platform::foundation {
class Bundle;
class Timer;
}

namespace Tessarine {

// A flip-book: the PNG frames of the folder resource "<animationName>.animation" of the
// program's bundle, in the order of their paths, each drawn over the whole bounds, looping at fps
// frames per second. Setting the name loads the frames and plays them from the first. A name
// without a folder leaves whatever plays playing; a folder without frames (or starting before any
// load) keeps the view stopped at index 0. Main thread only.
class VXImageAnimation : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(double fps READ fps WRITE setFps)
    Q_PROPERTY(QString animationName READ animationNameText WRITE setAnimationNameText)
public:
    explicit VXImageAnimation(QWidget *parent = nullptr);
    ~VXImageAnimation() override;

    double fps() const { return m_fps; }
    // Takes effect at the next start or load.
    void setFps(double fps) { m_fps = fps; }
    std::optional<QString> animationName() const { return m_animationName; }
    void setAnimationName(const std::optional<QString> &name);

    // The frames' files, in playing order (read when first drawn).
    QStringList framePaths() const { return m_framePaths; }
    qint64 imageIndex() const { return m_imageIndex; }
    bool isPlaying() const { return m_timer != nullptr; }
    double timerInterval() const;

    void start();
    void stop();
    void drawNextFrame();

    QSizeF intrinsicContentSize() const override;

    // The bundle frames are looked up in (the program's unless set; for tests). It must outlive
    // the view.
    void setLookupBundle(const platform::foundation::Bundle *bundle) { m_bundle = bundle; }

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    QString animationNameText() const { return m_animationName.value_or(QString()); }
    void setAnimationNameText(const QString &name) { setAnimationName(name); }
    void loadFrames();
    const QImage &frame(qint64 index) const;

    double m_fps = 25.0;
    std::optional<QString> m_animationName;
    QStringList m_framePaths;
    mutable std::vector<QImage> m_images;  // filled as each frame is first drawn
    qint64 m_imageIndex = 0;
    std::shared_ptr<platform::foundation::Timer> m_timer;
    const platform::foundation::Bundle *m_bundle = nullptr;
};

}  // namespace Tessarine
