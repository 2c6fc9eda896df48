#pragma once

#include <QPushButton>

// A button whose English title and tool tip are replaced by their "Controls" translations once
// its interface file is loaded.
class VXTranslatingButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    void awakeFromNib();
};
