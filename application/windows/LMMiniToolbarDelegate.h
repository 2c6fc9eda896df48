#pragma once

class LMMiniToolbar;

// What the mini tool bar asks of its owner (the theme controller): the four add requests and
// the news that the bar was opened or closed.
class LMMiniToolbarDelegate {
public:
    virtual ~LMMiniToolbarDelegate() = default;
    virtual void addImageForToolbar(LMMiniToolbar *toolbar) = 0;
    virtual void addTextForToolbar(LMMiniToolbar *toolbar) = 0;
    virtual void addObjectForToolbar(LMMiniToolbar *toolbar) = 0;
    virtual void addWatermarkForToolbar(LMMiniToolbar *toolbar) = 0;
    virtual void toolbarChangedFixed(LMMiniToolbar *toolbar, bool open) = 0;
};
