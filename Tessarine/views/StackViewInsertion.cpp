#include "Tessarine/views/StackViewInsertion.h"

#include "platform/controls/Animator.h"

namespace Tessarine {

int insertionIndex(const platform::controls::StackView &stack, const QPointF &point,
                   platform::controls::StackView::Gravity gravity)
{
    const QList<QWidget *> views = stack.views(gravity);
    const bool vertical = stack.orientation() == Qt::Vertical;
    for (int i = 0; i < views.size(); ++i) {
        const QPointF middle = platform::controls::Animator::targetFrame(views[i]).center();
        if (vertical ? middle.y() > point.y() : middle.x() > point.x())
            return i;
    }
    return static_cast<int>(views.size());
}

}  // namespace Tessarine
