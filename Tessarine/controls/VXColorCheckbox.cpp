#include "Tessarine/controls/VXColorCheckbox.h"

#include "Tessarine/foundation/ImageDrawing.h"

namespace Tessarine {

const VXColorMarkButton::Images &VXColorCheckbox::classImages()
{
    static const Images images{imageOrEmpty(QStringLiteral("ColorCheckboxBackground")), imageOrEmpty(QStringLiteral("ColorCheckboxOn")),
                               imageOrEmpty(QStringLiteral("ColorCheckboxOff")), imageOrEmpty(QStringLiteral("ColorCheckboxMixed"))};
    return images;
}

QString VXColorCheckbox::translated(const QString &text) const
{
    return VXControlFrame::translated<VXColorCheckbox>(text);
}

}  // namespace Tessarine
