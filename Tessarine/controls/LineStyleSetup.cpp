#include "Tessarine/controls/LineStyleSetup.h"

#include "Tessarine/foundation/FrameworkImage.h"

#include "platform/controls/PopUpButton.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

#include <vector>

namespace Tessarine {

qint64 kVXLineStyleAlignmentInner = 0;
qint64 kVXLineStyleAlignmentCenter = 1;
qint64 kVXLineStyleAlignmentOuter = 2;

namespace {

struct LineStyleItem {
    platform::appkit::Image image;
    qint64 tag;
};
using LineStyleMenu = std::vector<LineStyleItem>;

// A missing picture leaves its item without image, after the warning.
LineStyleMenu makeMenu(const std::vector<std::pair<QString, qint64>> &resources)
{
    LineStyleMenu menu;
    for (const auto &[name, tag] : resources)
        menu.push_back({frameworkImage(name, QStringLiteral("pdf")), tag});
    return menu;
}

const LineStyleMenu &lineCapStyleMenu()
{
    static const LineStyleMenu menu = makeMenu({{QStringLiteral("LineCapStyleButt"), 0},
                                                {QStringLiteral("LineCapStyleRound"), 1},
                                                {QStringLiteral("LineCapStyleSquare"), 2}});
    return menu;
}

const LineStyleMenu &lineJoinStyleMenu()
{
    static const LineStyleMenu menu = makeMenu({{QStringLiteral("LineJoinStyleBevel"), 2},
                                                {QStringLiteral("LineJoinStyleMiter"), 0},
                                                {QStringLiteral("LineJoinStyleRound"), 1}});
    return menu;
}

const LineStyleMenu &lineAlignStyleMenu()
{
    static const LineStyleMenu menu = makeMenu({{QStringLiteral("LineAlignStyleInner"), kVXLineStyleAlignmentInner},
                                                {QStringLiteral("LineAlignStyleCenter"), kVXLineStyleAlignmentCenter},
                                                {QStringLiteral("LineAlignStyleOutter"), kVXLineStyleAlignmentOuter}});
    return menu;
}

void setUp(platform::controls::PopUpButton *button, const LineStyleMenu &menu)
{
    if (!button)
        return;
    button->removeAllItems();
    for (const LineStyleItem &entry : menu) {
        QAction *item = button->addItemWithTitle(QString(), entry.tag);
        if (entry.image.isEmpty())
            continue;
        QPixmap picture = QPixmap::fromImage(entry.image.cgImage(2.0));
        picture.setDevicePixelRatio(2.0);
        item->setIcon(QIcon(picture));
    }
}

}  // namespace

void VXLineSetupCapStyleButton(platform::controls::PopUpButton *button)
{
    setUp(button, lineCapStyleMenu());
}

void VXLineSetupJoinStyleButton(platform::controls::PopUpButton *button)
{
    setUp(button, lineJoinStyleMenu());
}

void VXLineSetupAlignmentButton(platform::controls::PopUpButton *button)
{
    setUp(button, lineAlignStyleMenu());
}

}  // namespace Tessarine
