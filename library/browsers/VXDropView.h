#pragma once

#include "library/browsers/VXImageView.h"

#include <QPointer>
#include <QStringList>

// An image view that takes dropped files whose extensions it supports and hands their paths to
// its delegate. The first file of a drag decides whether the view offers a copy.
class VXDropView : public VXImageView {
    Q_OBJECT
public:
    explicit VXDropView(QWidget *parent = nullptr);

    // Lowercase extensions without the dot.
    QStringList supportedTypes() const { return m_supportedTypes; }
    void setSupportedTypes(const QStringList &types) { m_supportedTypes = types; }
    // A QObject implementing VXDropViewDelegate; held weakly.
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Copy when the first path's extension is supported, else nothing.
    Qt::DropAction draggingEntered(const QStringList &paths) const;
    void draggingExited() {}
    // Whether the dropped paths were taken.
    bool performDragOperation(const QStringList &paths);

private:
    bool isSupported(const QString &path) const;

    QStringList m_supportedTypes;
    QPointer<QObject> m_delegate;
};
