#pragma once

#include <QObject>

#include <functional>
#include <optional>

// Hands seeks to the media back end, which takes no seek tolerance. Exact seeks go out as they
// come. Tolerant ones (scrubbing) are coalesced: while a seek is under way, until the event loop
// has turned and the back end has handled it, only the latest request waits, and it goes out
// once the running one is over; the ones in between are never decoded.
class VXSeekCoalescer : public QObject {
    Q_OBJECT
public:
    using Issue = std::function<void(qint64 milliseconds)>;

    explicit VXSeekCoalescer(Issue issue, QObject *parent = nullptr);

    void seek(qint64 milliseconds, bool exact);
    // Drops a waiting seek (the movie changed).
    void reset();
    bool isSeeking() const { return m_seeking; }
    std::optional<qint64> waitingSeek() const { return m_waiting; }

private:
    void issue(qint64 milliseconds);
    void seekDone();

    Issue m_issue;
    bool m_seeking = false;
    std::optional<qint64> m_waiting;
};
