#pragma once

#include "Tessarine/controls/VXTranslatedButton.h"

#include <QColor>

#include <memory>
#include <optional>

namespace platform::animation {
class Layer;
}
namespace platform::foundation {
class Timer;
}

namespace Tessarine {

// A button drawn as a small sliding switch (a 30 × 16 track, a 14 × 14 knob at the end of its
// state) beside its title; the button's own type, state and action stay as they are. Laid out
// narrower than its one-line title, the title wraps to the width, and the natural size follows
// the wrapped title until 2 s after a size that gives the title room again.
class VXMacSwitch : public VXTranslatedButton {
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColorOrInvalid WRITE setBackgroundColor)
public:
    explicit VXMacSwitch(QWidget *parent = nullptr);
    ~VXMacSwitch() override;

    // The track's colour; none means the default accent colour.
    std::optional<QColor> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);
    QColor backgroundColorOrInvalid() const { return m_backgroundColor.value_or(QColor()); }

    // The track, at the right edge for an image placed right of the title, else at the left.
    QRectF trackRect() const;
    QRectF knobFrame() const;
    platform::animation::Layer &knobLayer() const { return *m_knobLayer; }
    // True while the title wraps to the current width.
    bool usesCurrentWidth() const { return m_useCurrenWidth; }

    QSizeF intrinsicContentSize() const override;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool trackAtRight() const;
    // The title's size on one line, and wrapped to the room beside the track.
    QSizeF titleSize() const;
    QSizeF wrappedTitleSize() const;
    QRectF titleRect() const;

    std::optional<QColor> m_backgroundColor;
    bool m_isOn = false;
    std::shared_ptr<platform::animation::Layer> m_knobLayer;
    std::shared_ptr<platform::foundation::Timer> m_resetTimer;
    bool m_useCurrenWidth = false;
};

}  // namespace Tessarine
