#pragma once

#include "platform/appkit/View.h"

#include <memory>

namespace platform::foundation {
class Timer;
}

namespace platform::controls {

// The spinning progress indicator: twelve spokes, the brightest going round while it animates,
// in the widget's text colour. It shows that work goes on without saying how much is left.
class ProgressIndicator : public appkit::View {
    Q_OBJECT
public:
    static constexpr int spokeCount = 12;

    explicit ProgressIndicator(QWidget *parent = nullptr);
    ~ProgressIndicator() override;

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_timer != nullptr; }
    // The spoke drawn brightest, going round once in a second while animating.
    int leadingSpoke() const { return m_leadingSpoke; }

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    std::shared_ptr<foundation::Timer> m_timer;
    int m_leadingSpoke = 0;
};

}  // namespace platform::controls
