#pragma once

#include "platform/controls/TableView.h"

namespace Tessarine {

// A table view through whose background (the part below its rows) the user drags the window;
// a press on a row selects it as in any table.
class VXWindowDraggingTableView : public platform::controls::TableView {
    Q_OBJECT
public:
    explicit VXWindowDraggingTableView(QWidget *parent = nullptr);

    bool mouseDownCanMoveWindow() const { return true; }

protected:
    void mouseDown(const platform::appkit::Event &event) override;
};

}  // namespace Tessarine
