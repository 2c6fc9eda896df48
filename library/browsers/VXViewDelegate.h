#pragma once

class VXImageView;

// What the owner of an image view may hear. Clicks are reported only to an owner that says it
// takes them: the view then swallows presses and reports single clicks instead.
class VXViewDelegate {
public:
    virtual ~VXViewDelegate() = default;
    virtual bool answersViewWasClicked() const { return false; }
    // A single click was released on the view.
    virtual void viewWasClicked(VXImageView *view) {}
    // The view was resized because its superview was.
    virtual void viewDidAutoresize(VXImageView *view) {}
};
