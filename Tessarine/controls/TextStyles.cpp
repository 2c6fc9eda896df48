#include "Tessarine/controls/TextStyles.h"

#include <QApplication>

#include <algorithm>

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

QFont systemFont(double points)
{
    QFont font = QApplication::font();
    font.setPointSizeF(std::max(points, 1.0));
    return font;
}

}  // namespace Tessarine

