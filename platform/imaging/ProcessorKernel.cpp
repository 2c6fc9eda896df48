#include "platform/imaging/ProcessorKernel.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cmath>

namespace platform::imaging {

ProcessorSampler::ProcessorSampler(const float *pixels, const QRect &rect, const QRect &valid, const QRectF &extent,
                                   bool nearest)
    : m_pixels(pixels), m_rect(rect), m_valid(valid.intersected(rect)),
      m_extent(float(extent.x()), float(extent.y()), float(extent.width()), float(extent.height())), m_nearest(nearest)
{
}

QVector4D ProcessorSampler::texel(int column, int row) const
{
    const float *p = m_pixels + (qsizetype(row - m_rect.top()) * m_rect.width() + (column - m_rect.left())) * 4;
    return QVector4D(p[0], p[1], p[2], p[3]);
}

QVector4D ProcessorSampler::sample(float x, float y) const
{
    if (m_valid.isEmpty())
        return {};
    const float low[2] = {float(m_valid.left()), float(m_valid.top())};
    const float high[2] = {float(m_valid.right() + 1), float(m_valid.bottom() + 1)};
    const float t[2] = {x, y};
    float coverage = 1.0f;
    for (int axis = 0; axis < 2; ++axis) {
        const float inside = std::min(t[axis] - low[axis], high[axis] - t[axis]);
        coverage *= m_nearest ? (inside > 0.0f ? 1.0f : 0.0f) : std::clamp(inside + 0.5f, 0.0f, 1.0f);
    }
    if (coverage <= 0.0f)
        return {};
    const float s = std::clamp(x, low[0] + 0.5f, high[0] - 0.5f);
    const float u = std::clamp(y, low[1] + 0.5f, high[1] - 0.5f);
    if (m_nearest)
        return coverage * texel(int(std::floor(s)), int(std::floor(u)));
    const float fx = s - 0.5f, fy = u - 0.5f;
    const int column = int(std::floor(fx)), row = int(std::floor(fy));
    const float wx = fx - float(column), wy = fy - float(row);
    const int right = std::min(column + 1, m_valid.right()), up = std::min(row + 1, m_valid.bottom());
    const QVector4D lower = texel(column, row) * (1.0f - wx) + texel(right, row) * wx;
    const QVector4D upper = texel(column, up) * (1.0f - wx) + texel(right, up) * wx;
    return coverage * (lower * (1.0f - wy) + upper * wy);
}

namespace {

QMutex &registryLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, ProcessorRoutine> &registry()
{
    static QHash<QString, ProcessorRoutine> routines;
    return routines;
}

}  // namespace

void ProcessorKernels::add(const QString &text, const QString &routine, ProcessorRoutine work)
{
    QMutexLocker locker(&registryLock());
    registry().insert(text + u'/' + routine, work);
}

ProcessorRoutine ProcessorKernels::find(const QString &text, const QString &routine)
{
    QMutexLocker locker(&registryLock());
    return registry().value(text + u'/' + routine, nullptr);
}

}  // namespace platform::imaging
