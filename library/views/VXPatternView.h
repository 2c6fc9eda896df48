#pragma once

#include "platform/appkit/View.h"
#include "platform/foundation/Color.h"

#include <QImage>

// A tiled pattern, optionally turned and tinted. Tiles are laid so that a row of them meets the
// view's top edge; the tile size is the image's pixel size.
class VXPatternView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(double rotation READ rotation WRITE setRotation)
    Q_PROPERTY(QString imageName WRITE setImageName READ imageName)
    Q_PROPERTY(QString colorName WRITE setColorName READ colorName)
public:
    explicit VXPatternView(QWidget *parent = nullptr);

    // Degrees, counter-clockwise about the bottom-left corner.
    double rotation() const { return m_rotation; }
    void setRotation(double degrees) { m_rotation = degrees; }
    const QImage &image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    // The tint laid over the pattern; an invalid colour for none.
    const platform::foundation::Color &color() const { return m_color; }
    void setColor(const platform::foundation::Color &color) { m_color = color; }

    QString imageName() const { return m_imageName; }
    // The application's image of that name.
    void setImageName(const QString &name);
    QString colorName() const;
    void setColorName(const QString &description);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    double m_rotation = 0;
    QImage m_image;
    QString m_imageName;
    platform::foundation::Color m_color;
};
