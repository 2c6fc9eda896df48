#pragma once

#include "Tessarine/foundation/PaletteUser.h"
#include "platform/appkit/View.h"

#include <QPointer>

#include <optional>

namespace Tessarine {

// A rounded rectangle filled with the palette colour of a name, following the palette's light,
// dark or custom scheme. A corner radius of automaticRadius rounds the shorter side fully.
class VXPaletteColorView : public platform::appkit::View, public PaletteUser {
    Q_OBJECT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(QString colorName READ colorNameText WRITE setColorNameText)
public:
    static constexpr double automaticRadius = -1.0;

    explicit VXPaletteColorView(QWidget *parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    const std::optional<QString> &colorName() const { return m_colorName; }
    void setColorName(std::optional<QString> name);

    QVXPalette *palette() const override { return m_palette; }
    void setPalette(QVXPalette *palette);

    // The radius the drawing uses: the corner radius, or half the shorter side when automatic.
    double effectiveRadius() const;
    // Fills the rounded bounds with a colour of the caller's.
    void draw(QPainter &painter, const platform::foundation::Color &color);

    void awakeFromNib() override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    QString colorNameText() const { return m_colorName.value_or(QString()); }
    void setColorNameText(const QString &name);

    double m_cornerRadius = 0.0;
    QPointer<QVXPalette> m_palette;
    std::optional<QString> m_colorName;
};

}  // namespace Tessarine
