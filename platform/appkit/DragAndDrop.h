#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

namespace platform::appkit {

class Pasteboard;

namespace DragAndDrop {
// Starts a drag of the data from a widget, shown by the image, and answers the action the
// destination performed (Qt::IgnoreAction when the drag was given up). Takes the data.
Qt::DropAction beginDrag(QWidget *source, QMimeData *data, const QImage &image, Qt::DropActions allowed);
}

// Makes a widget a drop destination for the given MIME types (see Pasteboard for the types of
// text, files, images and private types). Files dropped from other programs arrive as file
// URLs. The destination belongs to the widget.
class DropDestination : public QObject {
    Q_OBJECT
public:
    // What a drag over the widget would do; the default accepts a copy.
    using Validate = std::function<Qt::DropAction(Pasteboard &data, const QPoint &location)>;
    // Performs the drop; answers whether it took the data.
    using Perform = std::function<bool(Pasteboard &data, const QPoint &location)>;

    DropDestination(QWidget *widget, const QStringList &mimeTypes, Perform perform, Validate validate = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool offersRegisteredType(const QMimeData *data) const;

    QStringList m_mimeTypes;
    Perform m_perform;
    Validate m_validate;
};

}  // namespace platform::appkit
