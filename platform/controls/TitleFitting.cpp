#include "platform/controls/TitleFitting.h"

namespace platform::controls {

int fitTitle(Button::LineBreakMode mode, const QFontMetricsF &metrics, QString &text, double width)
{
    switch (mode) {
    case Button::LineBreakMode::WordWrapping: return Qt::TextWordWrap;
    case Button::LineBreakMode::CharWrapping: return Qt::TextWrapAnywhere;
    case Button::LineBreakMode::Clipping: break;
    case Button::LineBreakMode::TruncatingHead: text = metrics.elidedText(text, Qt::ElideLeft, width); break;
    case Button::LineBreakMode::TruncatingTail: text = metrics.elidedText(text, Qt::ElideRight, width); break;
    case Button::LineBreakMode::TruncatingMiddle: text = metrics.elidedText(text, Qt::ElideMiddle, width); break;
    }
    return 0;
}

}  // namespace platform::controls
