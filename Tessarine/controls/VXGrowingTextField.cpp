/*
 * Works out a wrapping field's height from its present width and asks for a new layout after each
 * resize.
 */
#include "Tessarine/controls/VXGrowingTextField.h"

#include "platform/controls/TextFieldCell.h"

#include <limits>

namespace Tessarine {

QSizeF VXGrowingTextField::intrinsicContentSize() const
{
    const platform::controls::TextFieldCell *cell = textFieldCell();
    if (!cell || !cell->wraps())
        return TextField::intrinsicContentSize();
    // The width is held and the height left open, so the cell can answer with the full height of
    // the wrapped lines.
    return cell->cellSizeForBounds(
        QRectF(bounds().topLeft(), QSizeF(bounds().width(), std::numeric_limits<double>::max())));
}

// The height follows the width.
void VXGrowingTextField::resizeEvent(QResizeEvent *event)
{
    TextField::resizeEvent(event);
    updateGeometry();
}

}  // namespace Tessarine
