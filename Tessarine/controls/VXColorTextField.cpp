#include "Tessarine/controls/VXColorTextField.h"

#include "Tessarine/foundation/ImageDrawing.h"

#include "platform/controls/TextFieldCell.h"

namespace Tessarine {

using platform::appkit::Image;
using platform::controls::TextFieldCell;

VXColorTextField::VXColorTextField(QWidget *parent) : VXPaletteControl(parent, [this] { paletteDidChange(); })
{
}

const Image &VXColorTextField::backgroundImage()
{
    static const Image image = imageOrEmpty(QStringLiteral("ColorTextFieldBackground"));
    return image;
}

const Image &VXColorTextField::frameImage()
{
    static const Image image = imageOrEmpty(QStringLiteral("ColorTextField"));
    return image;
}

void VXColorTextField::paletteDidChange()
{
    if (auto *textCell = qobject_cast<TextFieldCell *>(cell())) {
        textCell->setDrawsBackground(false);
        textCell->setTextColour(m_frame.color(QStringLiteral("controlText")));
    }
    paletteNeedsRedrawWithNotification(*this);
}

void VXColorTextField::awakeFromNib()
{
    TextField::awakeFromNib();
    m_frame.observe();
    if (!placeholderString().isEmpty())
        setPlaceholderString(VXControlFrame::translated<VXColorTextField>(placeholderString()));
    setStringValue(VXControlFrame::translated<VXColorTextField>(stringValue()));
    if (!toolTip().isEmpty())
        setToolTip(VXControlFrame::translated<VXColorTextField>(toolTip()));
}

void VXColorTextField::drawRect(QPainter &painter, const QRectF &)
{
    drawTemplate(painter, backgroundImage(), rect(), m_frame.color(QStringLiteral("controlBackground")));
    drawTemplate(painter, frameImage(), rect(),
                 m_frame.color(isEnabled() ? QStringLiteral("controlAccent") : QStringLiteral("disabledControlUI")));
    if (cell())
        cell()->drawInteriorWithFrame(painter, rect());
}

}  // namespace Tessarine
