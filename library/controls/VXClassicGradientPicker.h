#pragma once

#include "library/controls/VXAlphaColorWell.h"
#include "library/controls/VXGradientStopList.h"

#include <QImage>

// A gradient editor: the gradient as a bar with a marker under each stop. Clicking the bar adds a
// stop (which keeps the look of the gradient) and selects it; clicking a marker selects its stop;
// inner stops move by dragging or with the arrow keys (one point, ten with Shift, a tenth with
// Option) and go with the delete badge or the delete keys; Tab and Shift-Tab walk the stops. The
// selected stop is edited through the shared colour panel, as a colour well is. Keys that cannot
// act beep. Geometry is given with y up from the bottom edge.
class VXClassicGradientPicker : public VXAlphaColorWell {
    Q_OBJECT
public:
    static constexpr int notFound = -1;

    explicit VXClassicGradientPicker(QWidget *parent = nullptr);

    const VXGradientStopList &stops() const { return m_stops; }
    platform::foundation::GradientStops gradient() const { return m_stops.gradient(); }
    // Keeps the first 100 stops; the selection stays as it is.
    void setGradient(const platform::foundation::GradientStops &gradient);

    int selectedIndex() const { return m_selectedIndex; }
    // Takes the keyboard and opens the colour panel for the stop.
    void setSelectedIndex(int index);
    void openColorPanel();

    // The selected stop's colour, else the first stop's, none without stops.
    platform::foundation::Color color() const override;
    // Ignored while the panel opens; recolours the selected stop and tells the target.
    void setColor(const platform::foundation::Color &color) override;
    bool changeColorAtIndex(const platform::foundation::Color &color, int index);
    bool changeLocationAtIndex(double location, int index);
    // The new stop's index (no action is sent: the gradient looks the same), 0 when refused.
    int addColorAt(double location);
    void removeColorAtIndex(int index);
    QVariantMap saveDescription() const { return m_stops.saveDescription(); }
    void loadDescription(const QVariantMap &description);
    void deactivate();

    QRectF gradientRect() const;
    double stopX(int index) const;
    QRectF badgeRect(int index) const;
    double minChange() const { return m_minChange; }
    QSizeF markerSize() const { return {m_triWidth, m_triHeight}; }
    int mouseDownIndex() const { return m_mouseDownIndex; }
    QSizeF intrinsicContentSize() const override { return {150, 27}; }

    void updateTrackingAreas() override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void mouseMoved(const platform::appkit::Event &event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;

signals:
    // A key that could not act; the desktop's beep sounds too.
    void beeped();

protected:
    void changeColor(const QColor &colour) override;
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void beep();
    void moveSelected(double delta);
    void selectNeighbour(int step);
    void deleteSelected();
    void clearSelection();
    QPointF pointer(const platform::appkit::Event &event) const { return flipped(event.locationInView); }

    VXGradientStopList m_stops;
    int m_selectedIndex = notFound;
    int m_mouseDownIndex = notFound;
    double m_minChange = 0;
    QImage m_closeIcon;
    QImage m_triangleImage;
    QImage m_selectedImage;
    double m_triWidth = 0;
    double m_triHeight = 0;
};
