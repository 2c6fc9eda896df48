#pragma once

#include <QScrollBar>

// A scroller drawn over the content: no slot without arrows, and for the light knob style a thin
// translucent knob (at most 9 thick, but never more than 6 thinner than the space it runs in),
// centred across the scroller.
class VXScroller : public QScrollBar {
    Q_OBJECT
    Q_PROPERTY(bool lightKnob READ lightKnob WRITE setLightKnob)
    Q_PROPERTY(bool hasArrows READ hasArrows WRITE setHasArrows)
public:
    explicit VXScroller(QWidget *parent = nullptr);

    bool lightKnob() const { return m_lightKnob; }
    void setLightKnob(bool light);
    bool hasArrows() const { return m_hasArrows; }
    void setHasArrows(bool arrows);

    // The light knob inside the knob rectangle, narrowed across the scroller's thickness.
    static QRectF lightKnobRect(const QRectF &knob, bool horizontal);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_lightKnob = false;
    bool m_hasArrows = false;
};
