#pragma once

#include "platform/appkit/View.h"
#include "platform/foundation/Color.h"

// A rounded tab with a coloured glow. Each side named in `position` runs 3 points past the view's
// edge (and is cut off there, glow and all); the other sides sit 3 points inside with the glow
// around them.
class VXTabView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(quint64 position READ position WRITE setPosition)
public:
    enum Side : quint64 { Top = 1, Bottom = 2, Left = 4, Right = 8 };

    explicit VXTabView(QWidget *parent = nullptr);

    const platform::foundation::Color &tabColor() const { return m_tabColor; }
    void setTabColor(const platform::foundation::Color &color);
    const platform::foundation::Color &shadowColor() const { return m_shadowColor; }
    void setShadowColor(const platform::foundation::Color &color);
    quint64 position() const { return m_position; }
    void setPosition(quint64 position);

    // The tab's rectangle, y up.
    QRectF tabRect() const;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    platform::foundation::Color m_tabColor;
    platform::foundation::Color m_shadowColor;
    quint64 m_position = Top;
};
