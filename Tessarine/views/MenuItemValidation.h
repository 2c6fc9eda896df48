#pragma once

class QAction;

namespace Tessarine {

// An object that says whether a menu item may be chosen now (adopted by targets and responders).
class MenuItemValidation {
public:
    virtual ~MenuItemValidation() = default;
    virtual bool validateMenuItem(QAction *item) = 0;
};

}  // namespace Tessarine
