#pragma once

#include "Tessarine/foundation/PaletteUser.h"
#include "platform/appkit/View.h"

#include <QPointer>

namespace Tessarine {

// A capsule in the palette's shaded background with a hairline outline, fully rounded unless
// given a corner radius.
class VXColorCapsule : public platform::appkit::View, public PaletteUser {
    Q_OBJECT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
public:
    static constexpr double automaticRadius = -1.0;

    explicit VXColorCapsule(QWidget *parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    QVXPalette *palette() const override { return m_palette; }
    void setPalette(QVXPalette *palette);

    // The outline: the bounds inset by half a point, with the radius less half a point.
    QRectF outlineRect() const { return bounds().adjusted(0.5, 0.5, -0.5, -0.5); }
    double outlineRadius() const;

    void awakeFromNib() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    QPointer<QVXPalette> m_palette;
    double m_cornerRadius = automaticRadius;
};

}  // namespace Tessarine
