#pragma once

#include "Tessarine/foundation/PaletteUser.h"
#include "Tessarine/views/VXColorDragViewDelegate.h"
#include "Tessarine/foundation/WeakInterface.h"
#include "platform/appkit/View.h"

#include <QPointer>

#include <optional>

namespace Tessarine {

// The grip of a list row: three palette-coloured horizontal lines (one every 3 points down its
// height) that report the phases of a mouse drag to their delegate. Idle lines take the palette's
// control accent, a grip being dragged its active selection colour, a disabled one the disabled
// colour; a disabled grip still reports.
class VXColorDragView : public platform::appkit::View, public PaletteUser {
    Q_OBJECT
public:
    enum class Phase { began = 0, moved = 1, ended = 2 };
    static std::optional<Phase> phaseFromRaw(int raw);

    explicit VXColorDragView(QWidget *parent = nullptr);

    VXColorDragViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(VXColorDragViewDelegate *delegate) { m_delegate = delegate; }

    QVXPalette *palette() const override { return m_palette; }
    void setPalette(QVXPalette *palette);

    // Where the mouse went down, in the grip's coordinates; present exactly while dragging.
    std::optional<QPointF> dragOffset() const { return m_dragOffset; }
    bool isActive() const { return m_dragOffset.has_value(); }
    // The pointer's last place during the drag, in the coordinates of the grip's window.
    QPointF lastLocationInWindow() const { return m_lastLocationInWindow; }

    QSizeF intrinsicContentSize() const override { return {16, 8}; }
    void awakeFromNib() override;

    // The lines' heights (y down), one every 3 points; three at the default height of 8.
    static std::vector<double> lineOffsets(double height);
    platform::foundation::Color lineColor() const;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;

private:
    void setDragOffset(std::optional<QPointF> offset);
    void report(Phase phase);

    WeakInterface<VXColorDragViewDelegate> m_delegate;
    QPointer<QVXPalette> m_palette;
    std::optional<QPointF> m_dragOffset;
    QPointF m_lastLocationInWindow;
};

}  // namespace Tessarine
