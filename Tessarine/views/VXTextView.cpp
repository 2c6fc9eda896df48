#include "Tessarine/views/VXTextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/imaging/QColorBridge.h"

namespace Tessarine {

using platform::foundation::NotificationCenter;
using platform::foundation::NotificationObject;

VXTextView::~VXTextView()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

void VXTextView::setPalette(QVXPalette *palette)
{
    m_palette = palette;
    observe();
}

void VXTextView::awakeFromNib()
{
    observe();
}

void VXTextView::observe()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(this, QVXPalette::modeDidChangeNotification());
    center.addObserver(QVXPalette::modeDidChangeNotification(),
                       NotificationObject(static_cast<const QObject *>(&usedPalette())),
                       [this](const platform::foundation::Notification &) { updateTextColorsWithNotification(); },
                       this);
    updateTextColorsWithNotification();
}

bool VXTextView::readRTFDFromFile(const QString &path)
{
    const bool read = TextView::readRTFDFromFile(path);
    updateTextColorsWithNotification();
    return read;
}

void VXTextView::updateTextColorsWithNotification()
{
    // The look first: giving the view a look also gives it that look's Qt palette, which would
    // replace the colours.
    if (m_palette)
        matchOwnPaletteAppearance(*this, *m_palette);
    setTextColour(platform::imaging::toQColor(usedPalette().color(QStringLiteral("text"))));
    setBackgroundColour(platform::imaging::toQColor(usedPalette().color(QStringLiteral("textBackground"))));
}

}  // namespace Tessarine
