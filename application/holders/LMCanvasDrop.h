#pragma once

#include "library/foundation/VXCachedImage.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <vector>

class LMBasicImageholderView;
class LMCanvasView;
class QWidget;

namespace platform::appkit {
class Pasteboard;
}

// The canvas as the one drop destination of a composition: the holders let drags through to
// it. While a drag is over the canvas, the image holder under the pointer shows its drop badge;
// a drag over a text holder or another view keeps the holder shown before. The drop loads the
// first usable content, in one undo step, into that holder: a cloud identifier first, then a
// catalogue picture, a file, a path given as text, image data.
//
// Drops are taken as copies (a source may delete the original of a move); a drop that loads
// nothing answers no; only regular files are read. File promises have no form here. Several
// files fill the target and then the empty holders; what was not taken is said in an alert.
class LMCanvasDrop : public QObject {
    Q_OBJECT

public:
    // A private type no source here offers; kept so identifiers from elsewhere are understood.
    static inline const QString cloudIdentifierType = QStringLiteral("qvx.cloudidentifier");

    explicit LMCanvasDrop(LMCanvasView *canvas);

    // The MIME types the canvas registers.
    static QStringList draggedTypes();

    bool isDragging() const { return m_dragging; }
    LMBasicImageholderView *dragTarget() const { return m_dragTarget; }

    // Whether the drag carries anything the canvas could load.
    static bool acceptsDrag(const platform::appkit::Pasteboard &data);
    void draggingExited();
    // The holder under a point of the canvas becomes the target, if it may.
    void updateForDragLocation(const QPoint &location);
    void updateDragTarget(QWidget *view);
    // Loads the drag's content into the target; Ctrl keeps the target's display name.
    bool performDragOperation(const platform::appkit::Pasteboard &data, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Several files: the target takes the first picture, the empty image holders on the canvas
    // the next ones, back to front; files that found no holder or could not be read are told.
    bool dropFiles(LMBasicImageholderView *target, const QList<QUrl> &files, bool keepName);
    // The empty image holders the person may fill, back to front, the target left out.
    std::vector<LMBasicImageholderView *> emptyHolders(const LMBasicImageholderView *target) const;
    // The picture as the holder's new one; `keepName` keeps the holder's display name.
    static void loadInto(LMBasicImageholderView &holder, const VXCachedImage::Pointer &image, const QString &name,
                         bool keepName);

    LMCanvasView *m_canvas;
    QPointer<LMBasicImageholderView> m_dragTarget;
    bool m_dragging = false;
    Qt::KeyboardModifiers m_dropModifiers;
};
