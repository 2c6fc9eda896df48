// Switches, pop-ups and the segmented flow: switch buttons off, on, vertical, with a shortcut and
// disabled; small switches off and on; the combo button, the blend-mode pop-up and the line-style
// pop-ups; the segmented flow with its active step, a disabled step and the hovered step showing
// its delete button; last the resize and rotate cursor pictures.
#include "Tessarine/controls/LineStyleSetup.h"
#include "Tessarine/controls/VXBlendModePopUpButton.h"
#include "Tessarine/controls/VXComboButton.h"
#include "Tessarine/controls/VXCursor.h"
#include "Tessarine/controls/VXMacSwitch.h"
#include "Tessarine/controls/VXSegmentedFlow.h"
#include "Tessarine/controls/VXSwitchButton.h"

#include "platform/appkit/View.h"

#include <QLabel>
#include <QPainter>

using namespace Tessarine;

namespace {

// Lets the delete button show under every segment.
class AnyDeletable : public VXSegmentedFlowDelegate {
public:
    void segmentedFlowDidSelectSegment(VXSegmentedFlow *, int) override {}
    bool segmentedFlowCanDeleteSegment(VXSegmentedFlow *, int) override { return true; }
    void segmentedFlowDeleteSegment(VXSegmentedFlow *, int) override {}
};

platform::appkit::Image flowIcon()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(60, 60, 70));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    return platform::appkit::Image::fromBitmap(image);
}

// The cursor pictures of a set side by side.
QLabel *cursorRow(QWidget *page, const QList<QCursor> &set, int y)
{
    QImage row(26 * int(set.size()), 26, QImage::Format_ARGB32_Premultiplied);
    row.fill(Qt::transparent);
    QPainter painter(&row);
    for (int i = 0; i < set.size(); ++i)
        painter.drawPixmap(26 * i + 1, 1, set[i].pixmap());
    painter.end();
    auto *label = new QLabel(page);
    label->setPixmap(QPixmap::fromImage(row));
    label->setGeometry(20, y, row.width(), row.height());
    return label;
}

}  // namespace

QWidget *switchesAndFlow()
{
    auto *page = new platform::appkit::View;
    page->resize(640, 400);
    page->setAutoFillBackground(true);

    const auto switchAt = [page](const QRect &frame) {
        auto *made = new VXSwitchButton(page);
        made->setGeometry(frame);
        return made;
    };
    switchAt({20, 20, 90, 26});
    switchAt({125, 20, 90, 26})->toggleSwitch();
    VXSwitchButton *vertical = switchAt({230, 10, 50, 60});
    vertical->setHorizontal(false);
    VXSwitchButton *shortcut = switchAt({295, 20, 90, 26});
    shortcut->setShortCut(QStringLiteral("⌥"));
    VXSwitchButton *disabled = switchAt({400, 20, 90, 26});
    disabled->setSwitchEnabled(false);
    disabled->setActive(false);
    disabled->setShortCut(QStringLiteral("⌘"));

    for (int on = 0; on < 2; ++on) {
        auto *small = new VXMacSwitch(page);
        small->setButtonType(platform::controls::Button::ButtonType::Switch);
        small->setTitle(on ? QStringLiteral("Sync photos") : QStringLiteral("Show grid"));
        small->setState(on ? platform::controls::Button::State::On : platform::controls::Button::State::Off);
        small->setGeometry(20 + 160 * on, 90, 150, 20);
    }

    auto *combo = new VXComboButton(page);
    combo->addItemsWithTitles({QStringLiteral("12"), QStringLiteral("18"), QStringLiteral("24")});
    combo->setGeometry(20, 130, 110, 26);
    combo->setStringValue(QStringLiteral("18"));

    auto *blend = new VXBlendModePopUpButton(page);
    blend->setGeometry(150, 130, 160, 26);
    blend->setBlendMode(BlendMode::softLight);

    const auto styled = [page](int x, void (*setUp)(platform::controls::PopUpButton *), int selected) {
        auto *made = new platform::controls::PopUpButton(page);
        setUp(made);
        made->selectItemAtIndex(selected);
        made->setGeometry(x, 130, 70, 26);
    };
    styled(330, &VXLineSetupCapStyleButton, 1);
    styled(410, &VXLineSetupJoinStyleButton, 0);
    styled(490, &VXLineSetupAlignmentButton, 2);

    auto *flow = new VXSegmentedFlow(page);
    flow->setGeometry(20, 190, 600, 60);
    static AnyDeletable deletable;
    flow->setDelegate(&deletable);
    for (const char *title : {"Choose", "Arrange", "Adjust", "Export"})
        flow->registerSegment(flowIcon(), QString::fromLatin1(title));
    flow->setActiveSegment(0);
    flow->setEnabled(false, 3);
    flow->layoutSegments();
    flow->updateHover(flow->segmentLayers()[2]->position());

    cursorRow(page, VXCursor::cursors(QStringLiteral("CursorResize")), 290);
    cursorRow(page, VXCursor::cursors(QStringLiteral("CursorRotate")), 330);
    return page;
}
