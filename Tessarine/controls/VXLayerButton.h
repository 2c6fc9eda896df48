#pragma once

#include "Tessarine/foundation/PathsAndBlendModes.h"

#include "platform/appkit/ViewOverflow.h"
#include "platform/controls/Button.h"

#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QPointer>

#include <memory>
#include <optional>

namespace platform::animation {
class Layer;
class TextLayer;
}


namespace Tessarine {

// A push button of any size drawn entirely by layers: a rounded container filled with the fill
// colour, holding the image tinted with the content colour and the title side by side, scaled
// by the hover/press factor through the layer's implicit animation (0.25 s); colour changes are
// never animated. The button itself draws nothing. Subclasses say which colours and which scale
// each state has, and how the mouse moves between states.
class VXLayerButton : public platform::controls::Button {
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(bool bordered READ isBordered WRITE setBordered)
    Q_PROPERTY(QPointF transformCenter READ transformCenter WRITE setTransformCenter)
    Q_PROPERTY(double gutter READ gutter WRITE setGutter)
    Q_PROPERTY(uint colorCompositionRaw READ colorCompositionRaw WRITE setColorCompositionRaw)
public:
    static constexpr double hoveredScale = 1.1;
    static constexpr double pressedScale = 0.9;
    static constexpr double normalScale = 1.0;

    // Subclasses run updateTransform() once they can answer for their colours and scale.
    explicit VXLayerButton(QWidget *parent = nullptr);
    ~VXLayerButton() override;

    // An invalid colour stands for "none": the palette's colour serves.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &colour);
    QColor color() const { return m_color; }
    void setColor(const QColor &colour);
    void setBordered(bool bordered);
    QPointF transformCenter() const { return m_transformCenter; }
    void setTransformCenter(const QPointF &center);
    // The space around the content in the intrinsic size; none while not bordered.
    QMarginsF inset() const;
    void setInset(const QMarginsF &inset);
    double gutter() const { return m_gutter; }
    void setGutter(double gutter) { m_gutter = gutter; }
    // How the content colour is laid over the image; none fills the image's shape.
    std::optional<CompositingOperation> colorComposition() const { return m_composition; }
    void setColorComposition(std::optional<CompositingOperation> operation);
    // The operation's raw value; source-over (2) while there is none.
    uint colorCompositionRaw() const { return m_composition ? uint(*m_composition) : 2u; }
    void setColorCompositionRaw(uint raw) { setColorComposition(CompositingOperation(raw)); }
    void setTitle(const QString &title) override;
    // The title with its attributes; only its font counts, for the size of the content.
    platform::controls::StyledText attributedTitle() const { return styledTitle(); }
    void setAttributedTitle(const platform::controls::StyledText &title);
    void setImage(const QImage &image);
    bool simulateHovered() const { return m_simulateHovered; }
    void setSimulateHovered(bool simulate);

    // The colour of title and image in the present state.
    virtual QColor contentColor() const = 0;
    // The container's fill in the present state; invalid while not bordered.
    virtual QColor fillColor() const = 0;
    // The hover/press scale of the present state.
    virtual double scaleFactor() const = 0;

    platform::animation::Layer &containerLayer() const { return *m_containerLayer; }
    platform::animation::Layer &imageLayer() const { return *m_imageLayer; }
    platform::animation::TextLayer &textLayer() const { return *m_textLayer; }

    // Called by screens that change the button's look from outside.
    void updateBackgroundColor();
    void updateTransform();
    void updateColors() { updateBackgroundColor(); }

    QSizeF intrinsicContentSize() const override;
    void updateTrackingAreas() override;

protected:
    // Whether the pointer is over the button now, asked outside of any event.
    bool pointerInside() const;
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    // Dragging is swallowed: the press stays a press wherever the pointer goes.
    void mouseDragged(const platform::appkit::Event &event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setupLayers();
    void updateImage();
    void updateText();
    void updateContainerGeometry();
    void layoutContent();
    QSizeF titleSize() const;

    std::shared_ptr<platform::animation::Layer> m_containerLayer;
    std::shared_ptr<platform::animation::Layer> m_imageLayer;
    std::shared_ptr<platform::animation::TextLayer> m_textLayer;
    QColor m_backgroundColor;
    QColor m_color;
    QPointF m_transformCenter{0.5, 0.5};
    QMarginsF m_inset{6, 6, 6, 6};
    double m_gutter = 6;
    bool m_simulateHovered = false;
    std::optional<CompositingOperation> m_composition;
    // Shows the hovered container where it grows past the bounds.
    QPointer<platform::appkit::ViewOverflow> m_overflow;
};

}  // namespace Tessarine
