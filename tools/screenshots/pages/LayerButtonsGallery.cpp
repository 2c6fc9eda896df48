// The layer-drawn buttons (palette and system coloured) in their states, the step slider at two
// thresholds, a locked view under its cover, an open and a folded disclosure, a tinted image, a
// growing text field and an open popover, on a ground of the palette's window colour: mode 0 for
// the light picture, mode 1 for the dark one.
#include "TemplateImage.h"

#include "Tessarine/controls/VXColorView.h"
#include "Tessarine/controls/VXFoldingDisclosureButton.h"
#include "Tessarine/controls/VXGrowingTextField.h"
#include "Tessarine/controls/VXLockView.h"
#include "Tessarine/controls/VXResizableButton.h"
#include "Tessarine/controls/VXSimpleResizableButton.h"
#include "Tessarine/controls/VXPopover.h"
#include "Tessarine/controls/VXStepSlider.h"
#include "Tessarine/controls/VXTintImageView.h"
#include "Tessarine/foundation/QVXPalette.h"

#include "platform/animation/ShapeLayer.h"
#include "platform/controls/ViewController.h"
#include "platform/imaging/QColorBridge.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

using namespace Tessarine;

namespace {

// A right-pointing arrow.
QImage arrowImage()
{
    return templateImage(QPolygonF({QPointF(1, 5), QPointF(7, 5), QPointF(7, 1), QPointF(13, 7), QPointF(7, 13),
                                    QPointF(7, 9), QPointF(1, 9)}),
                         14);
}

template <typename Button> Button *placed(QWidget *parent, const QString &title, const QRect &frame)
{
    auto *button = new Button(parent);
    button->setTitle(title);
    button->setGeometry(frame);
    return button;
}

// A disclosure and the panel it folds, one above the other.
void addFold(QVBoxLayout *column, const QString &title, bool open, const QColor &panelColour)
{
    auto *button = new VXFoldingDisclosureButton;
    button->setTitle(title);
    button->setAnimateFold(false);
    column->addWidget(button);
    auto *panel = new Tessarine::VXColorView;
    panel->setColor(panelColour);
    auto *rows = new QVBoxLayout(panel);
    rows->addWidget(new QLabel(QStringLiteral("Folded away when closed")));
    column->addWidget(panel);
    button->setState(open ? platform::controls::Button::State::On : platform::controls::Button::State::Off);
    button->setFoldView(panel);
}

class PopoverText : public platform::controls::ViewController {
public:
    using ViewController::ViewController;

protected:
    void loadView() override
    {
        auto *label = new QLabel(QStringLiteral("A popover in the palette's look."));
        label->setMargin(8);
        setView(label);
    }
};

}  // namespace

QWidget *layerButtonsGallery()
{
    const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
    auto *ground = new Tessarine::VXColorView;
    auto *palette = new QVXPalette(std::nullopt, std::nullopt);
    palette->setParent(ground);
    palette->setMode(dark ? QVXPalette::Mode::dark : QVXPalette::Mode::light);
    ground->setColor(platform::imaging::toQColor(palette->windowBackground()));
    ground->setFixedSize(560, 340);

    const QImage arrow = arrowImage();
    struct Row {
        const char *title;
        void (*style)(VXResizableButton &);
    };
    const Row rows[] = {
        {"Continue", [](VXResizableButton &) {}},
        {"Hovered", [](VXResizableButton &button) { button.setSimulateHovered(true); }},
        {"Secondary", [](VXResizableButton &button) { button.setUseSecondaryAccent(true); }},
        {"Disabled", [](VXResizableButton &button) { button.setEnabled(false); }},
        {"Plain", [](VXResizableButton &button) { button.setBordered(false); }},
    };
    int x = 16;
    for (const Row &row : rows) {
        auto *button = placed<VXResizableButton>(ground, QString::fromLatin1(row.title), QRect(x, 20, 96, 32));
        button->setPalette(palette);
        button->setImage(arrow);
        row.style(*button);
        x += 106;
    }

    auto *simple = placed<VXSimpleResizableButton>(ground, QStringLiteral("System"), QRect(16, 76, 96, 32));
    simple->setImage(arrow);
    placed<VXSimpleResizableButton>(ground, QStringLiteral("Plain"), QRect(122, 76, 96, 32))->setBordered(false);
    auto *round = placed<VXResizableButton>(ground, QString(), QRect(228, 76, 32, 32));
    round->setPalette(palette);
    round->setImage(arrow);

    for (const auto &[threshold, top] : {std::pair{0.3, 124}, {0.7, 160}}) {
        auto *slider = new VXStepSlider(ground);
        slider->setGeometry(16, top, 300, 24);
        slider->setValue(threshold);
        // Shown at the end of the threshold's animation.
        slider->barMaskLayer().removeAllAnimations();
        slider->circleMaskLayer().removeAllAnimations();
    }
    // A locked panel: its content blurred under the cover and the red padlock.
    auto *content = new Tessarine::VXColorView(ground);
    content->setGeometry(340, 76, 200, 108);
    content->setColor(platform::imaging::toQColor(palette->color(QStringLiteral("controlAccent"))));
    auto *inside = placed<VXResizableButton>(content, QStringLiteral("Behind"), QRect(50, 12, 100, 28));
    inside->setPalette(palette);
    auto *lock = new VXLockView(ground);
    lock->setGeometry(content->geometry());
    lock->setViewToLock(content);
    lock->setLocked(true);

    auto *folds = new QWidget(ground);
    folds->setGeometry(16, 200, 220, 124);
    auto *column = new QVBoxLayout(folds);
    column->setContentsMargins(0, 0, 0, 0);
    const QColor panelColour = platform::imaging::toQColor(palette->color(QStringLiteral("controlBackground")));
    addFold(column, QStringLiteral("Details"), true, panelColour);
    addFold(column, QStringLiteral("More"), false, panelColour);
    column->addStretch();

    auto *tint = new VXTintImageView(ground);
    tint->setImage(arrow);
    tint->setTintColor(platform::imaging::toQColor(palette->color(QStringLiteral("controlAccent"))));
    tint->setGeometry(252, 204, 28, 28);
    auto *growing = new VXGrowingTextField(ground);
    growing->setEditable(false);
    growing->setBezeled(false);
    growing->setWraps(true);
    growing->setStringValue(QStringLiteral("A field that grows with its wrapped text"));
    growing->setGeometry(248, 240, 84, 20);
    growing->resize(84, int(std::ceil(growing->intrinsicContentSize().height())));

    auto *opener = placed<VXResizableButton>(ground, QStringLiteral("Popover"), QRect(400, 204, 100, 28));
    opener->setPalette(palette);
    auto *popover = new VXPopover(ground);
    popover->setContentViewController(new PopoverText(popover));
    popover->setPalette(palette);
    popover->show(QRectF(opener->rect()), opener, platform::controls::Popover::Edge::Bottom);
    return ground;
}
