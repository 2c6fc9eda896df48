#pragma once

#include "platform/appkit/View.h"
#include "platform/foundation/Color.h"

// A glass pane: a plain colour under white highlights, brighter in the upper part with a hard
// edge just above the middle.
class VXGlassView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(QString colorName READ colorName WRITE setColorName)
public:
    explicit VXGlassView(QWidget *parent = nullptr);

    const platform::foundation::Color &color() const { return m_color; }
    void setColor(const platform::foundation::Color &color);
    QString colorName() const;
    void setColorName(const QString &description);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    platform::foundation::Color m_color;
};
