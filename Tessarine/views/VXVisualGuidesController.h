#pragma once

#include "VXVisualGuide.h"

#include <QObject>

#include <memory>
#include <vector>

namespace platform::animation {
class Layer;
}
namespace platform::appkit {
class EventMonitor;
}
namespace platform::controls {
class Popover;
}

namespace Tessarine {

class VXVisualGuideBoxController;

// Points the user at views: over each guide's view a layer pulses between transparent and the
// guide's colour, and beside it (to the right where there is room) a popover shows the guide's
// text. Everything shown goes away together at the next left press anywhere in the program's
// windows (the press still reaches what was pressed) or when another set is shown. Destroying
// the controller hides what it shows. Main thread only.
class VXVisualGuidesController : public QObject {
    Q_OBJECT
public:
    explicit VXVisualGuidesController(QObject *parent = nullptr);
    ~VXVisualGuidesController() override;

    void showGuide(const VXVisualGuide &guide);
    // Hides what is shown, then shows every guide of the list.
    void showGuides(const std::vector<VXVisualGuide> &guides);

    // The guides of the last showGuides(), kept after they are hidden.
    const std::vector<VXVisualGuide> &guides() const { return m_guides; }
    const std::vector<std::shared_ptr<platform::animation::Layer>> &layers() const { return m_layers; }
    std::vector<platform::controls::Popover *> popovers() const;
    bool isWatchingPresses() const { return m_localMouseMonitor != nullptr; }

private:
    struct ShownPopover;
    void hideGuides();

    std::vector<VXVisualGuide> m_guides;
    std::vector<std::shared_ptr<platform::animation::Layer>> m_layers;
    std::vector<std::unique_ptr<ShownPopover>> m_popovers;
    std::unique_ptr<platform::appkit::EventMonitor> m_localMouseMonitor;
};

}  // namespace Tessarine
