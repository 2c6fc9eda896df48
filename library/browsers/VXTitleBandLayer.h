#pragma once

#include "platform/animation/Layer.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

// The title band of a grid item: its text, centred, as the layer's contents over the band's own
// background. The picture of the text is made when the layer is next drawn after the text
// changed or the picture was let go, so that the thousands of items of a long grid that are not
// in sight hold none.
class VXTitleBandLayer : public platform::animation::Layer {
public:
    VXTitleBandLayer(const QFont &font, const QColor &textColour, double height);
    VXTitleBandLayer(const VXTitleBandLayer &other) = default;

    QString text() const { return m_text; }
    // False, changing nothing, for a text that takes no width.
    bool setText(const QString &text);

    void display() override;

protected:
    std::shared_ptr<platform::animation::Layer> makePresentationCopy() const override;

private:
    QFont m_font;
    QColor m_textColour;
    double m_height;
    QString m_text;
    QRectF m_measured;
};
