#pragma once

#include <QVariant>

class VXGridViewController;

// What the grid's client hears; the item is always named by its context (an invalid QVariant
// for none). Each call is made only to a client implementing this interface.
class VXGridViewDelegate {
public:
    virtual ~VXGridViewDelegate() = default;
    // The selection changed: an item or the background was clicked, or a section was replaced.
    virtual void gridViewSelectedItemWithContext(VXGridViewController *grid, const QVariant &context) {}
    virtual void gridViewExecuteItemWithContext(VXGridViewController *grid, const QVariant &context) {}
    // The remove button was clicked; the grid removes the item right after.
    virtual void gridViewRemoveItemWithContext(VXGridViewController *grid, const QVariant &context) {}
    virtual void gridViewHoveringForItemWithContext(VXGridViewController *grid, bool hovering, const QVariant &context) {}
    virtual void gridViewChangedPinForItemWithContext(VXGridViewController *grid, bool pinned, const QVariant &context) {}
};
