#pragma once

#include "platform/animation/Layer.h"

#include <QFont>

namespace platform::animation {

// A layer that draws a string in its bounds, from the top, in one font and colour.
class TextLayer : public Layer {
public:
    enum class Alignment { Natural, Left, Right, Center, Justified };

    TextLayer() = default;
    TextLayer(const TextLayer &other) = default;

    QString string() const { return m_string; }
    void setString(const QString &string);
    // The family and style; the size comes from fontSize.
    QFont font() const { return m_font; }
    void setFont(const QFont &font);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    QColor foregroundColor() const { return m_foregroundColor; }
    void setForegroundColor(const QColor &colour);
    Alignment alignmentMode() const { return m_alignment; }
    void setAlignmentMode(Alignment alignment);
    bool isWrapped() const { return m_wrapped; }
    void setWrapped(bool wrapped);

    QVariant value(const QString &key) const override;
    bool isAnimatableKey(const QString &key) const override;
    bool drawsDirectly() const override { return true; }
    void drawInContext(QPainter &painter) override;

protected:
    bool assignValue(const QString &key, const QVariant &value) override;
    std::shared_ptr<Layer> makePresentationCopy() const override;

private:
    QString m_string;
    QFont m_font;
    double m_fontSize = 36;
    QColor m_foregroundColor{Qt::white};
    Alignment m_alignment = Alignment::Natural;
    bool m_wrapped = false;
};

}  // namespace platform::animation
