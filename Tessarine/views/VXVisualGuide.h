#pragma once

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace Tessarine {

// One stop of a guided tour: the view to point at, the message shown beside it and the colour
// the highlight over it pulses to. Immutable; the view is followed, not owned (a view belongs to
// its window), so a guide whose view was destroyed has an empty rect.
class VXVisualGuide {
public:
    VXVisualGuide(QWidget *view, const QString &text, const QColor &color)
        : m_view(view), m_text(text), m_color(color)
    {
    }

    QWidget *view() const { return m_view; }
    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    // The view's bounds now.
    QRectF rect() const { return m_view ? QRectF(m_view->rect()) : QRectF(); }

private:
    QPointer<QWidget> m_view;
    QString m_text;
    QColor m_color;
};

}  // namespace Tessarine
