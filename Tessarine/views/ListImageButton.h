#pragma once

#include "platform/appkit/View.h"

namespace Tessarine {

// The small picture buttons of the row list (remove, mark), known by image name. Draws a plain
// glyph for the names the list uses ("Remove", "MarkedHeader", "MarkedHeaderActive"); a press
// and release inside it sends clicked(). Stands in until the framework's image button lands.
class ListImageButton : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName)
public:
    explicit ListImageButton(QWidget *parent = nullptr);

    QString imageName() const { return m_imageName; }
    void setImageName(const QString &name);
    QSizeF intrinsicContentSize() const override { return {16, 16}; }

signals:
    void clicked();

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    QString m_imageName;
    bool m_pressed = false;
};

}  // namespace Tessarine
