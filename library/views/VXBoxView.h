#pragma once

#include "platform/appkit/View.h"

#include <QPainterPath>

// A rounded, textured group box with a title tab: at the top left or as a strip along the left
// side with the title turned upright. The texture is light or dark.
class VXBoxView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(bool lightLook READ lightLook WRITE setLightLook)
    Q_PROPERTY(int boxType READ boxType WRITE setBoxType)
public:
    // Where the title tab stands, by the numbers interface files store; any value but the side
    // counts as the top.
    enum BoxType : int { sideTitle = 0, topTitle = 1 };

    explicit VXBoxView(QWidget *parent = nullptr);
    // A zero frame, the title and the dark look.
    static VXBoxView *initWithTitle(const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    bool lightLook() const { return m_lightLook; }
    void setLightLook(bool light);
    int boxType() const { return m_boxType; }
    void setBoxType(int type) { m_boxType = type; }

    // The title's width plus 30 by 20; nothing without a title.
    QSizeF titleSize() const;
    static QFont titleFont();
    // The outer outline with its tab (radius 10), and the inner one (radius 9, one point in).
    QPainterPath outerPath() const;
    QPainterPath innerPath() const;
    // Where the title is drawn, in the box's coordinates with y up (for a side title, in the
    // turned coordinates).
    QPointF titleOrigin() const;

    static void highlight(QPainter &painter, const QRectF &frame);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    QPainterPath boxPath(double radius, double inset) const;

    QString m_title;
    bool m_lightLook = false;
    int m_boxType = sideTitle;
};
