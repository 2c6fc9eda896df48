#pragma once

#include "platform/controls/TabView.h"

namespace Tessarine {

// A tab view whose tab labels are translated from the "Controls" tables, the framework's first
// and then the program's, every time an interface file has loaded it.
class VXTranslatingTabView : public platform::controls::TabView {
    Q_OBJECT
public:
    explicit VXTranslatingTabView(QWidget *parent = nullptr) : TabView(parent) {}

    void awakeFromNib() override;
};

}  // namespace Tessarine
