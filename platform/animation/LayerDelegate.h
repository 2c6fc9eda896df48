#pragma once

#include <QString>

#include <memory>
#include <optional>

class QPainter;

namespace platform::animation {

class Animation;
class Layer;

// Optional help a layer asks of its owner. Every callback has a default that changes nothing.
class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;

    // Sets the layer's contents itself; answers false to let the layer draw (drawLayer).
    virtual bool displayLayer(Layer &) { return false; }
    // Draws the layer's contents in its bounds coordinates.
    virtual void drawLayer(Layer &, QPainter &) {}
    virtual void layoutSublayers(Layer &) {}
    // The action for a change of key: nothing means "the delegate does not answer", a null
    // animation means "no action".
    virtual std::optional<std::shared_ptr<Animation>> actionForLayer(Layer &, const QString &key)
    {
        Q_UNUSED(key);
        return std::nullopt;
    }
};

}  // namespace platform::animation
