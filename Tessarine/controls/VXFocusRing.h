#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>

class QPainter;
class QWidget;

namespace Tessarine {

// The keyboard focus ring of a control: a band around the control's focus shape, drawn outside
// the control's own area while the control has the focus. The band is drawn on a surface laid
// just over the control as its sibling, made when the control first takes the focus (so that
// containers that adopt their children when loaded never see it); it follows the control's
// place, visibility and focus, and lets every press through. The shape is whatever the control's
// mask function paints opaque into the control's bounds.
class VXFocusRing : public QObject {
    Q_OBJECT
public:
    // How far the ring reaches beyond the shape, in points.
    static constexpr int width = 3;

    using MaskPainter = std::function<void(QPainter &)>;
    using ColourSource = std::function<QColor()>;

    VXFocusRing(QWidget &control, MaskPainter mask, ColourSource colour);
    ~VXFocusRing() override;

    // The ring's colour from a palette's accent.
    static QColor ringColour(QColor accent);
    // A ring just inside the edge of a plain widget (a list, a grid, a standard button), which
    // often fills its parent so that no band outside it would show, in the shared palette's accent.
    // A list scrolled in a view has the keyboard itself but is ringed where the view shows it.
    static VXFocusRing *insideBounds(QWidget &control, QWidget *shownIn = nullptr);

    // The surface while the ring is shown, else null.
    QWidget *shownSurface() const;
    // Draws the ring again (after a change of its colour or shape).
    void update();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shown exactly while the control is visible, has the focus and lies in a parent.
    void follow();
    void paint();

    QPointer<QWidget> m_control;
    // The widget whose place the ring takes: the control, or the view that shows it.
    QPointer<QWidget> m_place;
    QPointer<QWidget> m_surface;
    MaskPainter m_mask;
    ColourSource m_colour;
};

}  // namespace Tessarine
