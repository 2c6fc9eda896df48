#pragma once

class VXStackView;

// Told when the pile of a stack view is clicked.
class VXStackViewDelegate {
public:
    virtual ~VXStackViewDelegate() = default;
    virtual void didSelectStackView(VXStackView *stack) = 0;
};
