#pragma once

#include "platform/appkit/View.h"

#include <memory>

// A view that draws a grid (when the default "demoShowGrid" says so) under a coloured square
// sublayer. A click moves the square there, a double click brings it back; the square lights up
// while the pointer is over the view.
class DemoCanvas : public platform::appkit::View {
    Q_OBJECT
public:
    explicit DemoCanvas(QWidget *parent = nullptr);
    ~DemoCanvas() override;

    void shuffleColour();

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;

private:
    std::shared_ptr<platform::animation::Layer> m_square;
    int m_binding = 0;
    bool m_showGrid = false;
    int m_hue = 210;
};
