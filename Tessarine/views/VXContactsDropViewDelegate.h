#pragma once

#include "Tessarine/views/VXContactsDropViewOptions.h"

namespace Tessarine {

class VXContactsDropView;

// Told which contact details of the drop view changed.
class VXContactsDropViewDelegate {
public:
    virtual ~VXContactsDropViewDelegate() = default;
    virtual void contactsDropView(VXContactsDropView *view, VXContactsDropViewOptions changed) = 0;
};

}  // namespace Tessarine
