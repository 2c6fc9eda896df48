// Every platform control in its states: one row per control, its states side by side.
#include "platform/controls/Box.h"
#include "platform/controls/Button.h"
#include "platform/controls/ColorWell.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/SegmentedControl.h"
#include "platform/controls/Slider.h"
#include "platform/controls/Stepper.h"
#include "platform/controls/TextField.h"
#include "platform/controls/TextView.h"

#include "TemplateImage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

using namespace platform::controls;

namespace {

class Gallery {
public:
    explicit Gallery(QWidget *page) : m_grid(new QGridLayout(page)) { m_grid->setHorizontalSpacing(16); }

    // A row: the control's name and its states from left to right.
    void row(const QString &name, std::initializer_list<QWidget *> states)
    {
        auto *label = new QLabel(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->addWidget(label, m_row, 0);
        auto *line = new QHBoxLayout;
        line->setSpacing(12);
        for (QWidget *state : states)
            line->addWidget(state, 0, Qt::AlignVCenter);
        line->addStretch();
        m_grid->addLayout(line, m_row, 1);
        ++m_row;
    }

private:
    QGridLayout *m_grid;
    int m_row = 0;
};

Button *button(const QString &title, const std::function<void(Button &)> &setUp = {})
{
    auto *made = new Button(title);
    if (setUp)
        setUp(*made);
    made->setFixedSize(made->sizeHint());
    return made;
}

Button *checkBox(const QString &title, Button::ButtonType type, Button::State state, bool enabled = true)
{
    return button(title, [&](Button &made) {
        made.setButtonType(type);
        made.setAllowsMixedState(true);
        made.setState(state);
        made.setEnabled(enabled);
    });
}

PopUpButton *popUp(bool pullsDown, bool enabled)
{
    auto *made = new PopUpButton(pullsDown);
    made->addItemsWithTitles({QStringLiteral("Western (Windows Latin 1)"), QStringLiteral("Unicode (UTF-8)")});
    made->addSeparatorItem();
    made->addItemWithTitle(QStringLiteral("Other…"));
    if (pullsDown)
        made->setTitle(QStringLiteral("Actions"));
    else
        made->selectItemAtIndex(1);
    made->setEnabled(enabled);
    made->setFixedSize(made->sizeHint());
    return made;
}

TextField *field(const QString &text, const QString &placeholder, bool editable, bool enabled = true)
{
    auto *made = editable ? new TextField : TextField::labelWithString(text);
    made->setStringValue(text);
    made->setPlaceholderString(placeholder);
    made->setEnabled(enabled);
    made->setFixedSize(editable ? 150 : int(made->sizeHint().width()), int(made->sizeHint().height()) + (editable ? 6 : 0));
    return made;
}

SegmentedControl *segments(SegmentedControl::TrackingMode mode, std::initializer_list<int> selected, bool enabled = true)
{
    auto *made = new SegmentedControl;
    made->setTrackingMode(mode);
    made->setLabels({QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")});
    for (int segment : selected)
        made->setSelected(true, segment);
    made->setEnabled(enabled);
    made->setFixedSize(made->sizeHint());
    return made;
}

Stepper *stepper(bool enabled)
{
    auto *made = new Stepper;
    made->setDoubleValue(5);
    made->setEnabled(enabled);
    made->setFixedSize(made->sizeHint());
    return made;
}

Slider *slider(double value, int ticks, bool enabled)
{
    auto *made = new Slider;
    made->setNumberOfTickMarks(ticks);
    made->setDoubleValue(value);
    made->setEnabled(enabled);
    made->setFixedSize(160, int(made->sizeHint().height()));
    return made;
}

ColorWell *well(const QColor &colour, bool alpha)
{
    auto *made = new ColorWell;
    made->setSupportsAlpha(alpha);
    made->setColour(colour);
    made->setFixedSize(made->sizeHint());
    return made;
}

}  // namespace

QWidget *controlsGallery()
{
    auto *page = new QWidget;
    page->setAutoFillBackground(true);
    Gallery gallery(page);
    const QImage star = starImage();

    gallery.row(QStringLiteral("Push buttons"), {
        button(QStringLiteral("Cancel")),
        button(QStringLiteral("OK"), [](Button &made) { made.setKeyEquivalent(QStringLiteral("\r")); }),
        button(QStringLiteral("Pressed"), [](Button &made) { made.setHighlighted(true); }),
        button(QStringLiteral("Disabled"), [](Button &made) { made.setEnabled(false); }),
        button(QString(), [](Button &made) { made.setBezelStyle(Button::BezelStyle::Help); }),
    });
    // The star as a template image at each position.
    const auto starred = [&star](const QString &title, Button::ImagePosition position, bool bordered = true) {
        return button(title, [&](Button &made) {
            made.setBordered(bordered);
            made.setImage(star);
            made.setImageIsTemplate(true);
            made.setImagePosition(position);
        });
    };
    gallery.row(QStringLiteral("Images"), {
        starred(QStringLiteral("Leading"), Button::ImagePosition::Leading),
        starred(QStringLiteral("Trailing"), Button::ImagePosition::Trailing),
        starred(QStringLiteral("Above"), Button::ImagePosition::Above),
        starred(QString(), Button::ImagePosition::ImageOnly),
        starred(QStringLiteral("Borderless"), Button::ImagePosition::Left, false),
        button(QStringLiteral("On"), [](Button &made) {
            made.setButtonType(Button::ButtonType::PushOnPushOff);
            made.setAlternateTitle(QStringLiteral("Pushed on"));
            made.setState(Button::State::On);
        }),
    });
    using Size = platform::appkit::Control::ControlSize;
    gallery.row(QStringLiteral("Control sizes"), {
        button(QStringLiteral("Large"), [](Button &made) { made.setControlSize(Size::Large); }),
        button(QStringLiteral("Regular"), [](Button &made) { made.setControlSize(Size::Regular); }),
        button(QStringLiteral("Small"), [](Button &made) { made.setControlSize(Size::Small); }),
        button(QStringLiteral("Mini"), [](Button &made) { made.setControlSize(Size::Mini); }),
        button(QStringLiteral("Small switch"), [](Button &made) {
            made.setButtonType(Button::ButtonType::Switch);
            made.setControlSize(Size::Small);
            made.setState(Button::State::On);
        }),
    });
    gallery.row(QStringLiteral("Switches"), {
        checkBox(QStringLiteral("Off"), Button::ButtonType::Switch, Button::State::Off),
        checkBox(QStringLiteral("On"), Button::ButtonType::Switch, Button::State::On),
        checkBox(QStringLiteral("Mixed"), Button::ButtonType::Switch, Button::State::Mixed),
        checkBox(QStringLiteral("Disabled"), Button::ButtonType::Switch, Button::State::On, false),
    });
    gallery.row(QStringLiteral("Radio buttons"), {
        checkBox(QStringLiteral("Off"), Button::ButtonType::Radio, Button::State::Off),
        checkBox(QStringLiteral("On"), Button::ButtonType::Radio, Button::State::On),
        checkBox(QStringLiteral("Disabled"), Button::ButtonType::Radio, Button::State::Off, false),
    });
    gallery.row(QStringLiteral("Pop-up buttons"), {popUp(false, true), popUp(true, true), popUp(false, false)});
    gallery.row(QStringLiteral("Text fields"), {
        field(QStringLiteral("Editable"), QString(), true),
        field(QString(), QStringLiteral("Placeholder"), true),
        field(QStringLiteral("Disabled"), QString(), true, false),
        field(QStringLiteral("A label"), QString(), false),
    });
    gallery.row(QStringLiteral("Segmented controls"), {
        segments(SegmentedControl::TrackingMode::SelectOne, {1}),
        segments(SegmentedControl::TrackingMode::SelectAny, {0, 2}),
        segments(SegmentedControl::TrackingMode::SelectOne, {0}, false),
    });
    gallery.row(QStringLiteral("Steppers"), {stepper(true), stepper(false)});
    gallery.row(QStringLiteral("Sliders"), {slider(0.3, 0, true), slider(0.5, 5, true), slider(0.7, 0, false)});
    gallery.row(QStringLiteral("Colour wells"), {
        well(QColor(0x2f, 0x6f, 0xd6), false),
        well(QColor(220, 40, 40, 120), true),
    });

    auto *box = new Box;
    box->setTitle(QStringLiteral("Box title"));
    box->setFixedSize(220, 90);
    auto *inside = new QVBoxLayout(box);
    auto *boxed = new Button(QStringLiteral("Inside a box"));
    boxed->setButtonType(Button::ButtonType::Switch);
    inside->addWidget(boxed);
    auto *untitled = new Box;
    untitled->setTitlePosition(Box::TitlePosition::NoTitle);
    untitled->setFixedSize(120, 90);
    auto *text = new TextView;
    text->setRichText(QStringLiteral("<p><b>Rich</b> text in a <i>text view</i>, wrapped over lines, "
                                     "with <span style='color:#c03030'>its own colours</span>.</p>"));
    text->setFixedSize(220, 90);
    gallery.row(QStringLiteral("Box, text view"), {box, untitled, text});
    return page;
}
