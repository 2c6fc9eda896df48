#pragma once

#include "platform/controls/TextField.h"

namespace Tessarine {

// A text field whose natural height is what its wrapped text needs at the current width.
class VXGrowingTextField : public platform::controls::TextField {
    Q_OBJECT
public:
    using TextField::TextField;

    QSizeF intrinsicContentSize() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

}  // namespace Tessarine
