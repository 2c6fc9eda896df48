#pragma once

#include "platform/appkit/View.h"
#include "platform/foundation/Color.h"

namespace Tessarine {

// The bar at the top of a list entry (QVXMacStyleKit), optionally tinted: with an overlay colour
// the part being drawn keeps the bar's lightness and takes the colour's hue and saturation.
// Interface files place it.
class VXListEntryHeader : public platform::appkit::View {
    Q_OBJECT
public:
    explicit VXListEntryHeader(QWidget *parent = nullptr);

    // No colour (the default) shows the plain bar. Redraws after each change.
    platform::foundation::Color overLayColor() const { return m_overLayColor; }
    void setOverLayColor(const platform::foundation::Color &colour);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    platform::foundation::Color m_overLayColor;
};

}  // namespace Tessarine
