#pragma once

#include <memory>

class VXSubtitle;
class VXSubtitleView;

// Hears that the subtitle to show has changed (to none, when subtitle is null).
class VXSubtitleViewDelegate {
public:
    virtual ~VXSubtitleViewDelegate() = default;
    virtual void subtitleViewDidChangeSubtitle(VXSubtitleView *view, const std::shared_ptr<VXSubtitle> &subtitle) = 0;
};
