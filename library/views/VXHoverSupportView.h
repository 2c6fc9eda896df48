#pragma once

#include "library/views/VXAlphaFade.h"
#include "platform/appkit/View.h"

#include <QPointer>

#include <memory>

namespace platform::foundation {
class Timer;
}

// A black view that shows an overlay (hoverView, usually a subview with controls) while the
// pointer moves over it and hides it again a while after the pointer left the overlay: 3 s after
// the last move off the overlay, 10 s after a click showed it. With onlyClicks set, only a click
// shows it. Fades and the hide delay run on the current clock, so tests move time themselves.
class VXHoverSupportView : public platform::appkit::View {
    Q_OBJECT
    Q_PROPERTY(bool onlyClicks READ onlyClicks WRITE setOnlyClicks)
public:
    static constexpr double showDuration = 0.3;
    static constexpr double hideDuration = 0.7;
    static constexpr double moveHideDelay = 3.0;
    static constexpr double clickHideDelay = 10.0;

    explicit VXHoverSupportView(QWidget *parent = nullptr);
    ~VXHoverSupportView() override;

    platform::appkit::View *hoverView() const { return m_hoverView; }
    void setHoverView(platform::appkit::View *view);
    bool onlyClicks() const { return m_onlyClicks; }
    void setOnlyClicks(bool onlyClicks) { m_onlyClicks = onlyClicks; }

    void showHover();
    void hideHover();
    // Hides the overlay after `seconds`, replacing any pending hide; nothing when the view is not
    // shown or the overlay is already hidden.
    void startHideTimer(double seconds);
    void stopHideTimer();
    bool hideIsPending() const;

    void updateTrackingAreas() override;
    // The overlay's answer for the point, or this view where the overlay has none.
    QWidget *hitTest(const QPointF &point) override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void mouseMoved(const platform::appkit::Event &event) override;

private:
    QPointer<platform::appkit::View> m_hoverView;
    bool m_onlyClicks = false;
    // Its target counts a fade under way as done for the rules above.
    VXAlphaFade *m_fade = nullptr;
    std::shared_ptr<platform::foundation::Timer> m_hideTimer;
};
