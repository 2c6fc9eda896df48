#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class VXDropView;

// What the owner of a drop view hears about files dropped on it. An owner that answers
// droppedFiles() decides the whole drop; otherwise each supported file is offered on its own.
class VXDropViewDelegate {
public:
    virtual ~VXDropViewDelegate() = default;
    // All dropped paths, unfiltered: whether the drop is taken, or none when not answered.
    virtual std::optional<bool> dropViewDroppedFiles(VXDropView *view, const QStringList &paths) { return {}; }
    // One path of a supported extension: whether it was taken.
    virtual bool dropViewDroppedFile(VXDropView *view, const QString &path) { return false; }
    // Sent after the single-file offers.
    virtual void dropViewFinishedDropping(VXDropView *view) {}
};
