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
    m_low = {float(m_valid.left()), float(m_valid.top())};
    m_high = {float(m_valid.right() + 1), float(m_valid.bottom() + 1)};
    m_rowFloats = qsizetype(m_rect.width()) * 4;
}

namespace {

// std::floor for values within an int's range, without a call into the maths library.
int floorOf(float value)
{
    const int whole = int(value);
    return float(whole) > value ? whole - 1 : whole;
}

}  // namespace

QVector4D ProcessorSampler::sample(float x, float y) const
{
    if (m_valid.isEmpty())
        return {};
    const float insideX = std::min(x - m_low[0], m_high[0] - x), insideY = std::min(y - m_low[1], m_high[1] - y);
    const float coverage = m_nearest ? (insideX > 0.0f && insideY > 0.0f ? 1.0f : 0.0f)
                                     : std::clamp(insideX + 0.5f, 0.0f, 1.0f) * std::clamp(insideY + 0.5f, 0.0f, 1.0f);
    if (coverage <= 0.0f)
        return {};
    const float s = std::clamp(x, m_low[0] + 0.5f, m_high[0] - 0.5f);
    const float u = std::clamp(y, m_low[1] + 0.5f, m_high[1] - 0.5f);
    // The texels read in place, channel by channel, in the order of QVector4D's sums.
    const auto at = [this](int column, int row) {
        return m_pixels + qsizetype(row - m_rect.top()) * m_rowFloats + qsizetype(column - m_rect.left()) * 4;
    };
    if (m_nearest) {
        const float *p = at(floorOf(s), floorOf(u));
        return QVector4D(coverage * p[0], coverage * p[1], coverage * p[2], coverage * p[3]);
    }
    const float fx = s - 0.5f, fy = u - 0.5f;
    const int column = floorOf(fx), row = floorOf(fy);
    const float wx = fx - float(column), wy = fy - float(row);
    const int right = std::min(column + 1, m_valid.right()), up = std::min(row + 1, m_valid.bottom());
    const float *a = at(column, row), *b = at(right, row), *c = at(column, up), *d = at(right, up);
    float read[4];
    for (int channel = 0; channel < 4; ++channel) {
        const float lower = a[channel] * (1.0f - wx) + b[channel] * wx;
        const float upper = c[channel] * (1.0f - wx) + d[channel] * wx;
        read[channel] = coverage * (lower * (1.0f - wy) + upper * wy);
    }
    return QVector4D(read[0], read[1], read[2], read[3]);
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
