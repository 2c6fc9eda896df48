#pragma once

#include <QSizeF>

// A section background of the icon grid that has a title band; its height is the band's.
class VXTitledView {
public:
    virtual ~VXTitledView() = default;
    virtual QSizeF titleSize() const = 0;
};
