#include "Tessarine/controls/TextStyles.h"

#include <QApplication>

namespace Tessarine {

const ParagraphStyle &kVXParagraphStyleCentered()
{
    static const ParagraphStyle style{Qt::AlignHCenter};
    return style;
}

const platform::appkit::TextAttributes &switchButtonTextAttributes()
{
    static const platform::appkit::TextAttributes attributes = [] {
        QFont font = QApplication::font();
        font.setPointSizeF(16);
        platform::appkit::TextAttributes made;
        made.font = font;
        return made;
    }();
    return attributes;
}

}  // namespace Tessarine

