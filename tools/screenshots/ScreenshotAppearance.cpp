#include "ScreenshotAppearance.h"

#include "platform/appkit/Appearance.h"
#include "platform/appkit/DesktopPalette.h"

#include <QApplication>
#include <QStyle>

namespace ScreenshotAppearance {

QString suffix(Look look)
{
    return look == Look::Dark ? QStringLiteral("dark") : QStringLiteral("light");
}

QPalette palette(Look look)
{
    if (look == Look::Light)
        return QApplication::style()->standardPalette();
    return platform::appkit::DesktopPalette::darkPalette();
}

void apply(Look look)
{
    QApplication::setPalette(palette(look));
    platform::appkit::Appearance::shared().refresh();
}

}  // namespace ScreenshotAppearance
