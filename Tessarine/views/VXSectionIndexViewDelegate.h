#pragma once

#include <QString>

namespace Tessarine {

class VXSectionIndexView;

// Hears which title of a section index the user clicked.
class VXSectionIndexViewDelegate {
public:
    virtual ~VXSectionIndexViewDelegate() = default;
    virtual void sectionIndexViewDidSelect(VXSectionIndexView *view, const QString &title) = 0;
};

}  // namespace Tessarine
