#pragma once

#include "Tessarine/colour/VXHoverColorViewDelegate.h"
#include "Tessarine/colour/VXPaletteColorView.h"

#include <optional>

namespace Tessarine {

// A palette colour view that takes another palette colour while the pointer is over it and
// tells its delegate. Rebuilding its tracking finds the pointer without an event; leaving the
// window ends the hover.
class VXHoverColorView : public VXPaletteColorView {
    Q_OBJECT
    Q_PROPERTY(QString hoverColorName READ hoverColorNameText WRITE setHoverColorNameText)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
public:
    explicit VXHoverColorView(QWidget *parent = nullptr);

    VXHoverColorViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VXHoverColorViewDelegate *delegate) { m_delegate = delegate; }
    const std::optional<QString> &hoverColorName() const { return m_hoverColorName; }
    void setHoverColorName(std::optional<QString> name);
    bool hovered() const { return m_hovered; }
    // Every assignment redraws and tells the delegate, also one that changes nothing.
    void setHovered(bool hovered);

    void updateTrackingAreas() override;

signals:
    void hoveredChanged(bool hovered);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString hoverColorNameText() const { return m_hoverColorName.value_or(QString()); }
    void setHoverColorNameText(const QString &name);

    VXHoverColorViewDelegate *m_delegate = nullptr;
    std::optional<QString> m_hoverColorName;
    bool m_hovered = false;
};

}  // namespace Tessarine
