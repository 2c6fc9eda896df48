#pragma once

#include "platform/animation/Layer.h"
#include "platform/animation/TextLayer.h"
#include "platform/appkit/Image.h"

#include <QString>

#include <memory>
#include <optional>

namespace Tessarine {

// One segment of a segmented flow: the stretchable segment picture with an icon and a title
// centred on it as one group. A disabled segment hides its title; an active one is the flow's
// current step.
class VXSegmentedFlowSegmentLayer : public platform::animation::Layer {
public:
    VXSegmentedFlowSegmentLayer(const std::optional<platform::appkit::Image> &icon, const std::optional<QString> &title);
    // A presentation copy shares the title and icon layers.
    VXSegmentedFlowSegmentLayer(const VXSegmentedFlowSegmentLayer &other) = default;

    // The shared title font, the 14-point system font.
    static const QFont &titleFont();

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    platform::animation::TextLayer &titleLayer() const { return *m_titleLayer; }
    platform::animation::Layer &iconLayer() const { return *m_iconLayer; }
    bool hasIcon() const { return !m_iconLayer->contents().isNull(); }
    bool hasTitle() const { return !m_titleLayer->string().isEmpty(); }

    void setContentsScale(double scale) override;
    void layoutSublayers() override;

protected:
    std::shared_ptr<platform::animation::Layer> makePresentationCopy() const override;

private:
    bool m_enabled = true;
    bool m_active = false;
    std::shared_ptr<platform::animation::TextLayer> m_titleLayer;
    std::shared_ptr<platform::animation::Layer> m_iconLayer;
};

}  // namespace Tessarine
