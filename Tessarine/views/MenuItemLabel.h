#pragma once

#include "platform/appkit/AttributedString.h"
#include "platform/appkit/View.h"

#include <optional>

namespace Tessarine {

// The view of a menu's title item: its styled title centred both ways, or nothing without one.
class MenuItemLabel : public platform::appkit::View {
    Q_OBJECT
public:
    explicit MenuItemLabel(QWidget *parent = nullptr);

    const std::optional<platform::appkit::AttributedString> &attributedTitle() const { return m_attributedTitle; }
    void setAttributedTitle(const std::optional<platform::appkit::AttributedString> &title);

    // Public so that a menu item drawn outside a menu can draw its view.
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    std::optional<platform::appkit::AttributedString> m_attributedTitle;
};

}  // namespace Tessarine
