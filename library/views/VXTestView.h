#pragma once

#include "platform/appkit/View.h"

// A translucent green fill, to see where a view lies while laying out an interface.
class VXTestView : public platform::appkit::View {
    Q_OBJECT
public:
    explicit VXTestView(QWidget *parent = nullptr);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
};
