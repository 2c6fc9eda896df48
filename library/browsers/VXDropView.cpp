/*
 * Turns the file URLs of a drag into local paths and settles what happens to them. A
 * DropDestination registered in the constructor asks draggingEntered for the action to offer and
 * performDragOperation to carry out the drop. The delegate is asked about the whole list first,
 * and single files follow when it gives no answer.
 */
#include "library/browsers/VXDropView.h"

#include "library/browsers/VXDropViewDelegate.h"
#include "platform/appkit/DragAndDrop.h"
#include "platform/appkit/Pasteboard.h"

#include <QFileInfo>
#include <QUrl>

using platform::appkit::Pasteboard;

namespace {

QStringList pathsOf(const Pasteboard &pasteboard)
{
    QStringList paths;
    for (const QUrl &url : pasteboard.fileURLs())
        paths.append(url.toLocalFile());
    return paths;
}

}  // namespace

VXDropView::VXDropView(QWidget *parent) : VXImageView(parent)
{
    new platform::appkit::DropDestination(
        this, {QStringLiteral("text/uri-list")},
        [this](Pasteboard &data, const QPoint &) { return performDragOperation(pathsOf(data)); },
        [this](Pasteboard &data, const QPoint &) { return draggingEntered(pathsOf(data)); });
}

bool VXDropView::isSupported(const QString &path) const
{
    return m_supportedTypes.contains(QFileInfo(path).suffix().toLower());
}

Qt::DropAction VXDropView::draggingEntered(const QStringList &paths) const
{
    return !paths.isEmpty() && isSupported(paths.first()) ? Qt::CopyAction : Qt::IgnoreAction;
}

bool VXDropView::performDragOperation(const QStringList &paths)
{
    if (paths.isEmpty())
        return false;
    auto *delegate = dynamic_cast<VXDropViewDelegate *>(m_delegate.data());
    if (!delegate)
        return false;
    if (const std::optional<bool> taken = delegate->dropViewDroppedFiles(this, paths))
        return *taken;
    bool taken = false;
    // The call stands to the left of the ||, so later files are still offered once one was taken;
    // answers of true, then false, make the drop count as taken.
    for (const QString &path : paths)
        if (isSupported(path))
            taken = delegate->dropViewDroppedFile(this, path) || taken;
    delegate->dropViewFinishedDropping(this);
    return taken;
}
