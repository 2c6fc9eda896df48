#pragma once

#include "platform/controls/ScrollView.h"

// A scroll view whose content runs under its scrollers: the clip view takes the whole bounds and
// the scrollers lie over it. The vertical knob is light over a view asking for light knobs and
// dark otherwise.
class VXOverlayScrollView : public platform::controls::ScrollView {
    Q_OBJECT
public:
    explicit VXOverlayScrollView(QWidget *parent = nullptr);

    void tile() override;
};
