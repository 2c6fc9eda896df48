#include "VXImageAnimation.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Timer.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace Tessarine {

VXImageAnimation::VXImageAnimation(QWidget *parent) : View(parent) {}

VXImageAnimation::~VXImageAnimation()
{
    stop();
}

void VXImageAnimation::setAnimationName(const std::optional<QString> &name)
{
    m_animationName = name;
    loadFrames();
}

void VXImageAnimation::loadFrames()
{
    const platform::foundation::Bundle &bundle = m_bundle ? *m_bundle : platform::foundation::Bundle::main();
    std::optional<QString> folder;
    if (m_animationName) {
        folder = bundle.pathForResource(*m_animationName, QStringLiteral("animation"));
    } else {
        const QStringList all = bundle.pathsForResources(QStringLiteral("animation"));
        if (!all.isEmpty())
            folder = all.first();
    }
    if (!folder || !QFileInfo(*folder).isDir())
        return;
    const QDir directory(*folder);
    QStringList paths;
    for (const QString &entry : directory.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        paths.append(directory.filePath(entry));
    // Plain character order, so "frame10" comes before "frame2".
    std::sort(paths.begin(), paths.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    m_framePaths.clear();
    for (const QString &path : paths) {
        if (QFileInfo(path).suffix() == QLatin1String("png"))
            m_framePaths.append(path);
    }
    m_images.assign(size_t(m_framePaths.size()), QImage());
    updateGeometry();
    stop();
    start();
}

double VXImageAnimation::timerInterval() const
{
    return m_timer ? m_timer->interval() : 0.0;
}

void VXImageAnimation::start()
{
    if (m_timer)
        return;
    m_imageIndex = 0;
    setNeedsDisplay();
    // With no frames there is nothing to advance through: the view stays stopped.
    if (m_framePaths.isEmpty())
        return;
    m_timer = platform::foundation::Timer::schedule(
        1.0 / m_fps, true, [this](platform::foundation::Timer &) { drawNextFrame(); }, this);
}

void VXImageAnimation::stop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

void VXImageAnimation::drawNextFrame()
{
    setNeedsDisplay();
    if (m_framePaths.isEmpty())
        return;
    m_imageIndex = (m_imageIndex + 1) % m_framePaths.size();
}

const QImage &VXImageAnimation::frame(qint64 index) const
{
    QImage &image = m_images[size_t(index)];
    if (image.isNull())
        image.load(m_framePaths.at(index));
    return image;
}

QSizeF VXImageAnimation::intrinsicContentSize() const
{
    if (m_framePaths.isEmpty())
        return QSizeF(0, 0);
    return frame(0).deviceIndependentSize();
}

void VXImageAnimation::drawRect(QPainter &painter, const QRectF &)
{
    if (m_imageIndex < 0 || m_imageIndex >= m_framePaths.size())
        return;
    const QImage &image = frame(m_imageIndex);
    if (!image.isNull())
        painter.drawImage(bounds(), image);
}

}  // namespace Tessarine
