#pragma once

#include "Tessarine/colour/VXColorWell.h"
#include "Tessarine/colour/VXDescriptionSavable.h"

#include "platform/foundation/GradientStop.h"

#include <QPointF>

#include <optional>

namespace Tessarine {

// Edits a gradient stop by stop: a bar with one marker per stop under it. A click on the bar adds
// a stop of the colour already there, interior markers are dragged along the bar, a click on a
// marker selects its stop and opens the well's picker on it, and the selected interior stop is
// removed by its badge or the keyboard. Every edit is an undo step, one per gesture and kind.
//
// Stops keep their colours with exact components; QColor is made only to draw.
class VXGradientPicker : public VXColorWell, public VXDescriptionSavable {
    Q_OBJECT
public:
    explicit VXGradientPicker(QWidget *parent = nullptr);

    const platform::foundation::GradientStops &colors() const { return m_colors; }
    platform::foundation::GradientStops gradient() const { return m_colors; }
    // Repairs the stops like a load; no undo step, no action, no notice.
    void setGradient(const platform::foundation::GradientStops &stops) { assignNormalised(stops); }

    platform::foundation::Color firstColor() const { return m_colors.first().color; }
    void setFirstColor(const platform::foundation::Color &color) { change(color, 0); }
    platform::foundation::Color lastColor() const { return m_colors.last().color; }
    void setLastColor(const platform::foundation::Color &color) { change(color, int(m_colors.size()) - 1); }

    // Also recolours the selected stop, unless the selection itself is copying its colour here.
    void setColor(const platform::foundation::Color &color) override;

    void change(const platform::foundation::Color &color, int index);
    // Held between the neighbours, minChange away from them.
    void changeLocation(double location, int index);
    void removeColor(int index);
    void addColor(const platform::foundation::Color &color, double location);

    std::optional<int> selectedIndex() const { return m_selectedIndex; }
    // Selecting shows the stop's colour in the well and activates it for that stop.
    void setSelectedIndex(std::optional<int> index);
    double minChange() const { return m_minChange; }
    std::optional<QPointF> hoverPoint() const { return m_hoverPoint; }

    void deactivate() override;

    QVariantMap saveDescription() const override;
    bool loadDescription(const QVariantMap &description) override;

    QSizeF intrinsicContentSize() const override { return {150, 27}; }

    // Geometry in the editor's own coordinates, y up.
    QRectF barRect() const;
    double locationAt(const QPointF &point) const;
    QRectF markerRect(int index) const;
    std::optional<QRectF> badgeRect() const;
    std::optional<int> stopAt(const QPointF &point) const;

signals:
    void gradientChanged();
    void firstColorChanged();
    void lastColorChanged();
    // The system alert sound was asked for.
    void beeped();

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void updateTrackingAreas() override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseMoved(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void changeColor(const QColor &colour) override;
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool assignNormalised(platform::foundation::GradientStops stops);
    bool isInterior(std::optional<int> index) const;
    void notify(bool firstChanged, bool lastChanged);
    void registerUndo(const QString &actionName, std::function<void(VXGradientPicker *)> handler);
    void beep();
    void moveSelected(double delta);
    void selectNeighbour(int step);
    void deleteSelected();
    double markerX(double location, double width) const;

    platform::foundation::GradientStops m_colors;
    bool m_isSelecting = false;
    std::optional<int> m_selectedIndex;
    double m_minChange = 1.0 / 150;
    std::optional<QPointF> m_hoverPoint;
    std::optional<int> m_mouseDownIndex;
};

}  // namespace Tessarine
