#pragma once

#include "platform/appkit/View.h"

#include <QPointer>

namespace platform::controls {

// The window of a scroll view onto its document view: the bounds origin is the point of the
// document shown at the clip view's top-left corner. The origin stays inside the document
// (0 when the document is smaller than the clip view), also when the document shrinks, and the
// document stands at the origin whatever else moves it.
// Every change posts boundsDidChangeNotification (object: the clip view) unless turned off,
// and emits boundsOriginChanged.
class ClipView : public appkit::View {
    Q_OBJECT
public:
    static QString boundsDidChangeNotification() { return QStringLiteral("ViewBoundsDidChangeNotification"); }

    explicit ClipView(QWidget *parent = nullptr);

    QWidget *documentView() const { return m_document; }
    // The document becomes a child of the clip view; the previous one is left unparented.
    void setDocumentView(QWidget *document);

    QPointF boundsOrigin() const { return m_origin; }
    void setBoundsOrigin(const QPointF &origin);
    // The origin brought inside the document.
    QPointF constrainedOrigin(const QPointF &origin) const;
    // The part of the document in sight, in document coordinates.
    QRectF documentVisibleRect() const;

    bool postsBoundsChangedNotifications() const { return m_postsNotifications; }
    void setPostsBoundsChangedNotifications(bool posts) { m_postsNotifications = posts; }

signals:
    void boundsOriginChanged(const QPointF &origin);
    // The document view's size changed.
    void documentSizeChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    // It draws nothing of its own over its document: no picture of its whole size is kept.
    bool drawsOwnContent() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeDocument();

    QPointer<QWidget> m_document;
    QPointF m_origin;
    bool m_postsNotifications = true;
};

}  // namespace platform::controls
