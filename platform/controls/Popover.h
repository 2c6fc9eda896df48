#pragma once

#include "platform/controls/ViewLook.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace platform::appkit {
class EventMonitor;
class Overlay;
}

namespace platform::controls {

class ViewController;

// A panel with a view controller's view, shown beside a rectangle of a view: on the preferred
// side when there is room in the window, else on the opposite side, within the window. A
// transient popover closes at the first press outside it (the press still reaches what was
// pressed); an application-defined one closes only when told to. It may take its own light or
// dark look instead of the window's.
class Popover : public QObject {
    Q_OBJECT
public:
    enum class Behavior { ApplicationDefined, Transient };
    enum class Edge { Left, Right, Top, Bottom };

    explicit Popover(QObject *parent = nullptr);
    ~Popover() override;

    ViewController *contentViewController() const { return m_content; }
    // The popover does not take ownership.
    void setContentViewController(ViewController *controller) { m_content = controller; }
    Behavior behavior() const { return m_behavior; }
    void setBehavior(Behavior behavior) { m_behavior = behavior; }
    ViewLook look() const { return m_look; }
    void setLook(ViewLook look);

    // Rectangle in the view's coordinates. Showing again moves the shown popover.
    void show(const QRectF &rect, QWidget *view, Edge preferredEdge);
    void close();
    bool isShown() const;
    // The panel the content lies in while shown (null otherwise).
    QWidget *panel() const;

    std::function<void()> didClose;

private:
    void applyLook();

    QPointer<ViewController> m_content;
    Behavior m_behavior = Behavior::ApplicationDefined;
    ViewLook m_look = ViewLook::Inherited;
    QPointer<appkit::Overlay> m_panel;
    std::unique_ptr<appkit::EventMonitor> m_outsidePresses;
};

}  // namespace platform::controls
