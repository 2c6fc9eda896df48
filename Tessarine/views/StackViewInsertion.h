#pragma once

#include "platform/controls/StackView.h"

namespace Tessarine {

// Where a point falls among the views of one gravity of a stack view. Vertical stacks (y down):
// the index of the first view whose middle lies below the point; horizontal stacks: of the first
// view whose middle lies right of it. The number of views when none does. Frames are the ones
// the views are moving to, so that a running animation does not make the answer waver.
int insertionIndex(const platform::controls::StackView &stack, const QPointF &point,
                   platform::controls::StackView::Gravity gravity);

}  // namespace Tessarine
