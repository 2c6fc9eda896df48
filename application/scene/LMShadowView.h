#pragma once

#include "platform/appkit/View.h"

#include <QPointer>
#include <QString>

// The backdrop behind the canvas. It draws a soft black shadow under each of its opaque
// subviews, and a single click on its empty area asks for no holder to be selected: it posts
// "IVChanged" with its context as object and no user information. A double click asks nothing.
// Presses are kept here, so that they reach nothing behind. Main thread only.
class LMShadowView : public platform::appkit::View {
    Q_OBJECT

public:
    static inline const QString selectionChangedNotification = QStringLiteral("IVChanged");
    static constexpr double shadowBlurRadius = 5.0;

    explicit LMShadowView(QWidget *parent = nullptr);

    QObject *context() const { return m_context.data(); }
    void setContext(QObject *context) { m_context = context; }

    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    QPointer<QObject> m_context;
};
