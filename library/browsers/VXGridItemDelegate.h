#pragma once

class VXGridItem;

// What the grid hears from its items. Each call is made only to an owner implementing this
// interface.
class VXGridItemDelegate {
public:
    virtual ~VXGridItemDelegate() = default;
    // After every change of the item's selection, whoever made it.
    virtual void gridItemWasSelected(VXGridItem *item) {}
    // A click on an executable item that did not toggle its selection.
    virtual void gridItemWasExecuted(VXGridItem *item) {}
    // A release over the remove button.
    virtual void gridItemShouldRemove(VXGridItem *item) {}
    // A release over the pin button, with the new state.
    virtual void gridItemChangedPinState(VXGridItem *item, bool pinned) {}
    // The pointer entered (true) or left (false) the item.
    virtual void gridItemChangedHoverState(VXGridItem *item, bool hovered) {}
};
