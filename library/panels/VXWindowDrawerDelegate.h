#pragma once

class VXWindowDrawer;

// What the owner of a drawer may hear; the call is made only to an owner that implements this
// interface.
class VXWindowDrawerDelegate {
public:
    virtual ~VXWindowDrawerDelegate() = default;
    // The drawer starts to slide shut.
    virtual void windowDrawerDidHide(VXWindowDrawer *drawer) {}
    // Escape was pressed in the drawer: the owner closes it as its own close command does and
    // answers true, or answers false to let the drawer simply slide shut.
    virtual bool closeWindowDrawer(VXWindowDrawer *drawer) { return false; }
};
