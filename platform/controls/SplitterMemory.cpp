#include "platform/controls/SplitterMemory.h"

#include "platform/foundation/UserDefaults.h"

#include <QEvent>
#include <QSplitter>

#include <algorithm>

namespace platform::controls {

using foundation::UserDefaults;

SplitterMemory *SplitterMemory::attach(QSplitter *splitter, const QString &defaultsKey, int defaultLength)
{
    return splitter ? new SplitterMemory(splitter, defaultsKey, defaultLength) : nullptr;
}

SplitterMemory::SplitterMemory(QSplitter *splitter, const QString &defaultsKey, int defaultLength)
    : QObject(splitter)
    , m_splitter(splitter)
    , m_key(defaultsKey)
    , m_defaultLength(defaultLength)
{
    const int last = splitter->count() - 1;
    for (int index = 0; index < last; ++index)
        splitter->setStretchFactor(index, 1);
    if (last >= 0)
        splitter->setStretchFactor(last, 0);
    splitter->installEventFilter(this);
    connect(splitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = m_splitter->sizes();
        if (!sizes.isEmpty() && sizes.last() > 0)
            UserDefaults::standard().setInteger(sizes.last(), m_key);
    });
}

int SplitterMemory::rememberedLength() const
{
    const qint64 stored = UserDefaults::standard().integerForKey(m_key);
    return stored > 0 ? static_cast<int>(stored) : m_defaultLength;
}

bool SplitterMemory::eventFilter(QObject *watched, QEvent *event)
{
    // Whatever the window's size, the last pane has the remembered length, the others the rest.
    if (watched == m_splitter && event->type() == QEvent::Resize)
        applyRememberedLength();
    return QObject::eventFilter(watched, event);
}

void SplitterMemory::applyRememberedLength()
{
    const int count = m_splitter->count();
    const int total = m_splitter->orientation() == Qt::Horizontal ? m_splitter->width() : m_splitter->height();
    if (count < 2 || total <= 0)
        return;
    const int handles = (count - 1) * m_splitter->handleWidth();
    const int last = std::clamp(rememberedLength(), 0, std::max(0, total - handles));
    QList<int> sizes = m_splitter->sizes();
    const int others = std::max(0, total - handles - last);
    int given = 0;
    for (int index = 0; index < count - 1; ++index) {
        sizes[index] = index == count - 2 ? others - given : others / (count - 1);
        given += sizes[index];
    }
    sizes[count - 1] = last;
    m_splitter->setSizes(sizes);
}

}  // namespace platform::controls
