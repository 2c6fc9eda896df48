/*
 * Keeps one colour as hue, saturation, brightness and alpha, and holds two pickers, an alpha
 * slider and a colour well in step with it. Controllers are made by popover, one per profile name,
 * with a table of what that profile can reach at each hue. Input from a control or swatch is
 * stored in those fields, then the DidChange methods pass it to the other controls and the well.
 * The updating flags stop a picker's own change from being written back to it, and m_settingUp
 * stops loading or attaching a well from counting as an edit.
 */
#include "Tessarine/colour/VXColorPickerController.h"

#include "Tessarine/colour/ColourClasses.h"
#include "Tessarine/colour/NSColor+Additions.h"
#include "Tessarine/colour/PickerColorTable.h"
#include "Tessarine/colour/VXColorSlider.h"
#include "Tessarine/colour/VXColorCollectionViewController.h"
#include "Tessarine/colour/VXColorWell.h"
#include "Tessarine/colour/VXHSLColorPickerView.h"
#include "Tessarine/colour/VXHSVColorPickerView.h"
#include "Tessarine/colour/VXRGBColor.h"
#include "Tessarine/colour/VXHSVColor.h"
#include "Tessarine/foundation/LocalizedText.h"
#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/Popover.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/SegmentedControl.h"
#include "platform/controls/StackView.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

using platform::foundation::Color;

namespace Tessarine {

namespace {

// Both ends of the hue circle are included, so 41 entries make 40 steps of 0.025; entry 10 lies at
// hue 0.25.
constexpr int tableEntries = 41;

QHash<QString, VXColorPickerController::Pair> &popoverCache()
{
    static QHash<QString, VXColorPickerController::Pair> cache;
    return cache;
}

// Converts to calibrated RGB first, so that colours from other spaces can be read as red, green
// and blue components.
VXHSVColor hsvOf(const Color &color)
{
    const Color rgb = color.converted(Color::Space::calibratedRGB);
    return VXRGBColor(rgb.red(), rgb.green(), rgb.blue(), rgb.alpha()).hsvColor();
}

}  // namespace

std::optional<VXColorPickerController::Pair> VXColorPickerController::popover(const std::optional<QString> &iccProfileName)
{
    return popover(iccProfileName, platform::foundation::Bundle::main());
}

// Returns the cached pair for a profile name or builds one from the bundle's ICC file. A missing
// name, file or valid profile gives nullopt and caches nothing, so a later call tries again. The
// cache key is the name alone: once a pair exists, the bundle is no longer consulted.
std::optional<VXColorPickerController::Pair> VXColorPickerController::popover(const std::optional<QString> &iccProfileName,
                                                                              const platform::foundation::Bundle &bundle)
{
    if (!iccProfileName)
        return std::nullopt;
    if (const auto found = popoverCache().constFind(*iccProfileName); found != popoverCache().constEnd())
        return *found;
    const auto path = bundle.pathForResource(*iccProfileName, QStringLiteral("icc"));
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QColorSpace colorSpace = QColorSpace::fromIccProfile(file.readAll());
    if (!colorSpace.isValid())
        return std::nullopt;
    // A static initialiser runs once, so the quit handler is connected a single time however many
    // profiles are opened. Releasing at aboutToQuit destroys the widgets while the application
    // object still exists.
    static const bool releasedAtQuit = [] {
        QCoreApplication *application = QCoreApplication::instance();
        if (application)
            QObject::connect(application, &QCoreApplication::aboutToQuit, application, &releasePopovers);
        return application != nullptr;
    }();
    Q_UNUSED(releasedAtQuit);
    // The controller has no parent and the popover is made its child, so deleting the controller
    // is enough to free both.
    auto *controller = new VXColorPickerController(*iccProfileName, colorSpace);
    auto *shownIn = new platform::controls::Popover(controller);
    shownIn->setBehavior(platform::controls::Popover::Behavior::Transient);
    shownIn->setContentViewController(controller);
    // Closing the popover is what lets viewDidDisappear deactivate the well.
    shownIn->didClose = [controller] { controller->viewDidDisappear(); };
    const Pair pair{shownIn, controller};
    popoverCache().insert(*iccProfileName, pair);
    return pair;
}

void VXColorPickerController::releasePopovers()
{
    // The controller owns its popover.
    const QList<Pair> made = popoverCache().values();
    // The cache is emptied before the deletions, so a lookup made during teardown cannot return a
    // pair that is being destroyed.
    popoverCache().clear();
    for (const Pair &pair : made)
        delete pair.controller;
}

VXColorPickerController::VXColorPickerController(const QString &name, const QColorSpace &colorSpace)
    : ViewController(QStringLiteral("VXColorPickerController"), nullptr)
    , m_name(name)
    , m_colorSpace(colorSpace)
{
    registerColourClasses();
    buildColorTable();
}

VXColorPickerController::~VXColorPickerController() = default;

void VXColorPickerController::buildColorTable()
{
    // The strongest colour of each hue that the profile holds: held to its gamut, so that a
    // profile smaller than the working space gives weaker colours at some hues.
    for (int i = 0; i < tableEntries; ++i) {
        // Dividing by one less than the count puts the last entry exactly at hue 1.
        const double h = double(i) / (tableEntries - 1);
        const Color reached = NSColorExtension::roundTripInGamut(PickerColorTable::hsbColor(h, 1, 1, 1), m_colorSpace);
        const VXHSVColor hsv = hsvOf(reached);
        m_colorValues.append({h, hsv.s, hsv.v});
        // The table colour keeps the nominal hue h and takes only saturation and brightness from
        // the round trip. A hue shifted by the profile would otherwise break the even spacing of
        // the entries.
        m_colors.append(PickerColorTable::hsbColor(h, hsv.s, hsv.v, 1));
    }
}

Color VXColorPickerController::currentColor() const
{
    return PickerColorTable::currentColor(*this);
}

// While a special colour is chosen there is no ordinary colour to store, so the grid gets none.
// Otherwise the new swatch includes the current alpha.
std::optional<Color> VXColorPickerController::colorForNewSwatch() const
{
    if (m_selectedSpecialIndex != 0)
        return std::nullopt;
    return currentColor().withAlpha(m_alpha);
}

// Splits a colour into the controller's fields, the inverse of scaling by the table. Saturation
// and brightness are stored as fractions of what the profile reaches at the hue, not as plain HSV
// values, and are capped at 1 for colours beyond that reach.
void VXColorPickerController::setColor(const Color &color)
{
    const Color visual = color.isRGB() || color.space() == Color::Space::calibratedWhite
                             ? color.converted(Color::Space::calibratedRGB)
                             : color;
    const VXHSVColor c = hsvOf(visual);
    m_hue = c.h;
    hueDidChange();
    // The hue must be stored before this lookup, because the strength depends on it.
    if (const auto strength = PickerColorTable::strengthAt(m_colorValues, m_colors.size(), m_hue)) {
        // With a table saturation of 0.8, a colour of saturation 0.4 is stored as 0.5. A hue with
        // no saturation to offer stores 0 rather than dividing by it.
        setSaturation(strength->saturation > 0 ? std::min(1.0, c.s / strength->saturation) : 0.0);
        // The reachable brightness runs from 1 at no saturation to the table's value at full
        // saturation, so it needs the m_saturation just set. With a table brightness of 0.9 and
        // saturation 0.5 it is 0.95, and a colour of brightness 0.475 is stored as 0.5.
        const double reach = strength->brightness * m_saturation + (1 - m_saturation);
        m_brightness = reach > 0 ? std::min(1.0, c.v / reach) : 0.0;
        brightnessDidChange();
    } else {
        platform::foundation::Log::warning(QStringLiteral("Does not enough colors to update"));
    }
    // Without a well, or with one that takes no alpha, the colour is made opaque.
    setAlpha(m_colorWell && m_colorWell->supportsAlpha() ? visual.alpha() : 1.0);
}

void VXColorPickerController::setHue(double hue)
{
    m_hue = hue;
    hueDidChange();
}

// Passes m_hue on to the pickers, the slider tint and the well. The picker handlers store m_hue
// themselves and call this with their flag raised, so the picker being dragged is skipped while
// the other follows.
void VXColorPickerController::hueDidChange()
{
    if (!m_updatingFromHSLPicker && m_hslColorPicker)
        m_hslColorPicker->setHue(m_hue);
    if (!m_updatingFromHSVPicker && m_hsvColorPicker)
        m_hsvColorPicker->setHue(m_hue);
    retintAlphaSlider();
    colorDidChange();
}

void VXColorPickerController::setBrightness(double brightness)
{
    m_brightness = brightness;
    brightnessDidChange();
}

// The controller stores saturation and brightness in HSV terms, so the HSL picker needs both
// converted together. A change to either one therefore updates both of its values.
void VXColorPickerController::mirrorIntoHSLPicker()
{
    if (m_updatingFromHSLPicker || !m_hslColorPicker)
        return;
    const auto hsl = PickerColorTable::hslFromHSV(m_saturation, m_brightness);
    m_hslColorPicker->setSaturation(hsl.saturation);
    m_hslColorPicker->setLuminocity(hsl.luminocity);
}

void VXColorPickerController::brightnessDidChange()
{
    mirrorIntoHSLPicker();
    if (!m_updatingFromHSVPicker && m_hsvColorPicker)
        m_hsvColorPicker->setBrightness(m_brightness);
    retintAlphaSlider();
    colorDidChange();
}

// Unlike the hue and brightness paths, this does not call colorDidChange. The callers here follow
// it with brightnessDidChange, which sends saturation and brightness to the well together.
void VXColorPickerController::setSaturation(double saturation)
{
    m_saturation = saturation;
    mirrorIntoHSLPicker();
    if (!m_updatingFromHSVPicker && m_hsvColorPicker)
        m_hsvColorPicker->setSaturation(saturation);
    retintAlphaSlider();
}

void VXColorPickerController::setAlpha(double alpha)
{
    // The comparison has to come before the assignment. Only the signal depends on it;
    // colorDidChange runs either way and does its own check against the well's colour.
    const bool changed = alpha != m_alpha;
    m_alpha = alpha;
    if (m_alphaSlider)
        m_alphaSlider->setFraction(alpha);
    if (changed)
        emit alphaChanged();
    colorDidChange();
}

void VXColorPickerController::setSupportsAlpha(bool supports)
{
    m_supportsAlpha = supports;
    if (m_alphaSlider)
        m_alphaSlider->setHidden(!supports);
}

// Tab 0 is the HSV pane and tab 1 the HSL pane. The number is kept even before the view loads, and
// viewDidLoad calls this again to apply it to the controls.
void VXColorPickerController::setSelectedTab(int tab)
{
    m_selectedTab = tab;
    if (m_selectionControl)
        m_selectionControl->setSelectedSegment(tab);
    if (m_hsvPane)
        m_hsvPane->setVisible(tab == 0);
    if (m_hslPane)
        m_hslPane->setVisible(tab == 1);
}

void VXColorPickerController::retintAlphaSlider()
{
    if (m_alphaSlider)
        m_alphaSlider->setEndColor(currentColor());
}

// Delivers the current colour to the well. An ordinary colour replaces a special one, so the
// special choice is cleared first, even if the well turns out to hold the same colour already.
void VXColorPickerController::colorDidChange()
{
    if (m_settingUp)
        return;
    setSelectedSpecialIndex(0);
    VXColorWell *well = m_colorWell;
    if (!well)
        return;
    const Color pushed = m_supportsAlpha ? currentColor().withAlpha(m_alpha) : currentColor();
    // An equal colour sends no action, which keeps the several calls made by one edit from
    // repeating it. A well that is still opening is left alone.
    if (well->color() == pushed || well->isOpening())
        return;
    well->setColor(pushed);
    well->sendAction();
}

// Index 0 means no special colour and the list starts at 1, matching the pop-up menu with None on
// top: index 2 reads entry 1 of the list. An index outside the list clears the image and selects
// no entry.
void VXColorPickerController::setSelectedSpecialIndex(int index)
{
    m_selectedSpecialIndex = index;
    std::optional<VXColorWell::SpecialColor> entry;
    if (m_colorWell && index >= 1 && index <= m_colorWell->specialColors().size())
        entry = m_colorWell->specialColors()[index - 1];
    if (m_specialPopUpImage)
        m_specialPopUpImage->setImage(entry ? entry->image : QImage());
    // During set-up the index was read from the well, so it is not sent back.
    if (!m_settingUp && m_colorWell)
        m_colorWell->selectSpecialColor(entry);
}

// The well is stored before setColor runs, since setColor asks it about alpha. The flag is raised
// around the whole exchange, so taking over the well's colour neither changes the well nor sends
// its action.
void VXColorPickerController::setColorWell(VXColorWell *well)
{
    m_colorWell = well;
    m_settingUp = true;
    if (well) {
        setColor(well->color());
        if (m_alphaSlider)
            m_alphaSlider->setHidden(!well->supportsAlpha());
    }
    updateSpecialColors();
    m_settingUp = false;
}

// Rebuilds the special colour controls from the well: a check box for one entry, a pop-up menu for
// two or more, neither for an empty list. It runs both when a well is attached and when the view
// loads, since either may come first.
void VXColorPickerController::updateSpecialColors()
{
    if (m_specialPopUpStack)
        m_specialPopUpStack->setHidden(true);
    if (m_specialCheckStack)
        m_specialCheckStack->setHidden(true);
    // The old info view is remembered before the member is replaced, so that it can be taken out
    // of its stack. This happens before the return for a missing well, so a detached well's info
    // does not linger. A view that has since moved to another parent is left there.
    QWidget *previousInfo = m_specialColorInfo;
    m_specialColorInfo = m_colorWell ? m_colorWell->specialColorInfo() : nullptr;
    if (previousInfo && previousInfo->parentWidget()
        && (previousInfo->parentWidget() == m_specialCheckStack || previousInfo->parentWidget() == m_specialPopUpStack)) {
        if (auto *stack = qobject_cast<platform::controls::StackView *>(previousInfo->parentWidget()))
            stack->removeView(previousInfo);
    }
    VXColorWell *well = m_colorWell;
    if (!well)
        return;
    const QList<VXColorWell::SpecialColor> &specials = well->specialColors();
    if (m_specialPopUpButton) {
        m_specialPopUpButton->removeAllItems();
        // None takes item 0, which shifts the special colours to items 1 and up.
        m_specialPopUpButton->addItemWithTitle(localized(QStringLiteral("None")));
        for (const auto &special : specials)
            m_specialPopUpButton->addItemWithTitle(special.name);
    }
    if (!specials.isEmpty()) {
        if (m_specialCheckImage)
            m_specialCheckImage->setImage(specials.front().image);
        if (m_specialCheckBox)
            m_specialCheckBox->setTitle(specials.front().name);
    }
    if (specials.size() == 1 && m_specialCheckStack)
        m_specialCheckStack->setHidden(false);
    if (specials.size() >= 2 && m_specialPopUpStack)
        m_specialPopUpStack->setHidden(false);
    int index = 0;
    if (const auto &chosen = well->specialColor()) {
        // The entry at position 2 becomes index 3; a chosen colour that is not in the list gives
        // -1 and falls back to 0.
        const auto position = specials.indexOf(*chosen);
        index = position >= 0 ? int(position) + 1 : 0;
    }
    setSelectedSpecialIndex(index);
    if (m_specialCheckBox)
        m_specialCheckBox->setState(index == 1 ? platform::controls::Button::State::On
                                               : platform::controls::Button::State::Off);
    // The item count is checked because the index comes from the well's list and not from the
    // menu.
    if (m_specialPopUpButton && index >= 0 && index < m_specialPopUpButton->numberOfItems())
        m_specialPopUpButton->selectItemAtIndex(index);
    if (m_specialColorInfo) {
        // The info view goes into the stack that was made visible for this number of entries.
        platform::controls::StackView *stack = specials.size() == 1 ? m_specialCheckStack : m_specialPopUpStack;
        if (stack)
            stack->addView(m_specialColorInfo, platform::controls::StackView::Trailing);
    }
}

void VXColorPickerController::viewWillAppear()
{
    view();
    // The well is remembered apart from m_colorWell, so that closing deactivates the one that was
    // current at opening, even if another has been attached since.
    m_activeColorWell = m_colorWell;
}

void VXColorPickerController::viewDidDisappear()
{
    if (VXColorWell *well = m_activeColorWell) {
        // Cleared before deactivate, so a second or nested call finds no well and does nothing.
        m_activeColorWell = nullptr;
        well->deactivate();
    }
}

// Takes over the HSL picker's values, converting saturation and lightness to the stored HSV pair.
// Hue, saturation and brightness are applied in turn, and the last step passes on the finished
// colour.
void VXColorPickerController::hslColorPickerDidChange(QObject *)
{
    if (!m_hslColorPicker)
        return;
    // Without the flag, setSaturation would write a lightness worked out from the old brightness
    // back into the picker being dragged.
    m_updatingFromHSLPicker = true;
    m_hue = m_hslColorPicker->hue();
    hueDidChange();
    const auto hsv = PickerColorTable::hsvFromHSL(m_hslColorPicker->saturation(), m_hslColorPicker->luminocity());
    setSaturation(hsv.saturation);
    m_brightness = hsv.value;
    brightnessDidChange();
    m_updatingFromHSLPicker = false;
}

// The counterpart for the HSV picker, whose values are stored as they are. The HSL picker still
// follows through mirrorIntoHSLPicker, as only this picker's flag is raised.
void VXColorPickerController::hsvColorPickerDidChange(QObject *)
{
    if (!m_hsvColorPicker)
        return;
    m_updatingFromHSVPicker = true;
    m_hue = m_hsvColorPicker->hue();
    hueDidChange();
    setSaturation(m_hsvColorPicker->saturation());
    m_brightness = m_hsvColorPicker->brightness();
    brightnessDidChange();
    m_updatingFromHSVPicker = false;
}

void VXColorPickerController::alphaSliderDidChange(QObject *)
{
    if (m_alphaSlider)
        setAlpha(m_alphaSlider->fraction());
}

void VXColorPickerController::selectionControlDidChange(QObject *)
{
    if (m_selectionControl)
        setSelectedTab(m_selectionControl->selectedSegment());
}

void VXColorPickerController::specialCheckBoxDidChange(QObject *)
{
    // The check box stands for the sole entry of the list, hence index 1 when on and 0 when off.
    if (m_specialCheckBox)
        setSelectedSpecialIndex(m_specialCheckBox->state() == platform::controls::Button::State::On ? 1 : 0);
}

void VXColorPickerController::specialPopUpButtonDidChange(QObject *)
{
    // Menu items and special indices share one numbering, so no conversion is needed.
    if (m_specialPopUpButton)
        setSelectedSpecialIndex(m_specialPopUpButton->indexOfSelectedItem());
}

// A clicked swatch takes the same path as a colour from outside, so it is scaled to the profile's
// table and reaches both pickers.
void VXColorPickerController::controllerDidSelect(VXColorCollectionViewController *, const Color &color)
{
    setColor(color);
}

std::optional<Color> VXColorPickerController::colorForController(VXColorCollectionViewController *)
{
    return colorForNewSwatch();
}

// Looks up the controls by name and fills them from the stored fields, which may have been set
// before the view loaded. An outlet that is not found stays null, so the rest of the class tests
// each pointer before use.
void VXColorPickerController::connectOutlets()
{
    using namespace platform::controls;
    m_selectionControl = outlet<SegmentedControl>(QStringLiteral("selectionControl"));
    m_hsvColorPicker = outlet<VXHSVColorPickerView>(QStringLiteral("hsvColorPicker"));
    m_hslColorPicker = outlet<VXHSLColorPickerView>(QStringLiteral("hslColorPicker"));
    m_alphaSlider = outlet<VXColorSlider>(QStringLiteral("alphaSlider"));
    m_specialCheckStack = outlet<StackView>(QStringLiteral("specialCheckStack"));
    m_specialCheckBox = outlet<Button>(QStringLiteral("specialCheckBox"));
    m_specialCheckImage = outlet<Button>(QStringLiteral("specialCheckImage"));
    m_specialPopUpStack = outlet<StackView>(QStringLiteral("specialPopUpStack"));
    m_specialPopUpButton = outlet<PopUpButton>(QStringLiteral("specialPopUpButton"));
    m_specialPopUpImage = outlet<Button>(QStringLiteral("specialPopUpImage"));
    m_hsvPane = outlet<QWidget>(QStringLiteral("hsvPane"));
    m_hslPane = outlet<QWidget>(QStringLiteral("hslPane"));
    if (auto *grid = outlet<platform::appkit::View>(QStringLiteral("colorCollectionView"))) {
        m_colorCollectionController = new VXColorCollectionViewController(this);
        m_colorCollectionController->setDelegate(this);
        m_colorCollectionController->setCollectionView(grid);
        // The profile name serves as the save key, so controllers for different profiles use
        // different keys.
        m_colorCollectionController->setSaveKey(m_name);
        // The popover grows with the rows shown: the grid's, or its scroll view's when it scrolls.
        QWidget *shown = grid;
        if (auto *scrollView = platform::controls::ScrollView::enclosingScrollView(grid))
            shown = scrollView;
        // The space below the grid is measured once, before later resizing, and then kept. In a
        // view 300 high with the grid's bottom at 259 the margin is 41; when new rows move the
        // bottom to 279, the view becomes 320 high.
        const int margin = view()->height() - shown->geometry().bottom();
        const auto fitGrid = [this, shown, margin] { view()->resize(view()->width(), shown->geometry().bottom() + margin); };
        connect(m_colorCollectionController, &VXColorCollectionViewController::rowsChanged, this, fitGrid);
        fitGrid();
    }

    // Actions are given as strings, so the compiler does not tie them to the handlers; renaming a
    // handler means changing its string here too.
    auto sendsHere = [this](platform::appkit::Control *control, const char *action) {
        if (control) {
            control->setTarget(this);
            control->setAction(QString::fromLatin1(action));
        }
    };
    if (m_hsvColorPicker) {
        m_hsvColorPicker->setValueSlider(outlet<VXColorSlider>(QStringLiteral("valueSlider")));
        // Both pickers get the controller's own table, so they show the same reachable colours
        // that setColor scales against.
        m_hsvColorPicker->setColorTable(m_colors, m_colorValues);
        m_hsvColorPicker->setContinuous(true);
        m_hsvColorPicker->setHue(m_hue);
        m_hsvColorPicker->setSaturation(m_saturation);
        m_hsvColorPicker->setBrightness(m_brightness);
        // The target is set last, after the starting values are in place.
        sendsHere(m_hsvColorPicker, "hsvColorPickerDidChange:");
    }
    if (m_hslColorPicker) {
        m_hslColorPicker->setSaturationSlider(outlet<VXColorSlider>(QStringLiteral("saturationSlider")));
        m_hslColorPicker->setColorTable(m_colors, m_colorValues);
        m_hslColorPicker->setContinuous(true);
        m_hslColorPicker->setHue(m_hue);
        // Saturation and lightness come from the stored HSV pair, so they are set through the
        // conversion and not directly.
        mirrorIntoHSLPicker();
        sendsHere(m_hslColorPicker, "hslColorPickerDidChange:");
    }
    if (m_alphaSlider) {
        // The slider runs from the current colour fully clear to the same colour opaque.
        m_alphaSlider->setStartColor(currentColor().withAlpha(0));
        m_alphaSlider->setEndColor(currentColor());
        m_alphaSlider->setContinuous(true);
        m_alphaSlider->setFraction(m_alpha);
        m_alphaSlider->setHidden(!m_supportsAlpha);
        sendsHere(m_alphaSlider, "alphaSliderDidChange:");
    }
    sendsHere(m_selectionControl, "selectionControlDidChange:");
    sendsHere(m_specialCheckBox, "specialCheckBoxDidChange:");
    sendsHere(m_specialPopUpButton, "specialPopUpButtonDidChange:");
}

// Renders small pictures of the two pickers for the tab control by borrowing the live pickers.
// Their values are changed for the drawing and put back afterwards, so this belongs inside set-up,
// where colorDidChange does nothing.
void VXColorPickerController::drawSegmentIcons()
{
    if (!m_selectionControl)
        return;
    // A control 32 high gives icons 20 high; one of 12 or less leaves no room and gets none.
    const double side = m_selectionControl->height() - 12;
    if (side <= 0)
        return;
    const qreal scale = 2;
    if (m_hsvColorPicker) {
        QImage icon(QSize(int(side * scale), int(side * scale)), QImage::Format_ARGB32_Premultiplied);
        // With this ratio the painter works in view units: a side of 20 is drawn as 20 while the
        // image holds 40 pixels.
        icon.setDevicePixelRatio(scale);
        icon.fill(Qt::transparent);
        const double saturation = m_hsvColorPicker->saturation();
        const double brightness = m_hsvColorPicker->brightness();
        m_hsvColorPicker->setSaturation(1);
        m_hsvColorPicker->setBrightness(1);
        QPainter painter(&icon);
        m_hsvColorPicker->drawWheel(painter, QRectF(0, 0, side, side));
        // Painting has to end before the image is handed to the control.
        painter.end();
        m_hsvColorPicker->setSaturation(saturation);
        m_hsvColorPicker->setBrightness(brightness);
        m_selectionControl->setImage(icon, 0);
    }
    if (m_hslColorPicker) {
        // The HSL icon is half as wide again as it is high, rounded up: a side of 15 gives 23.
        const double wide = std::ceil(1.5 * side);
        QImage icon(QSize(int(wide * scale), int(side * scale)), QImage::Format_ARGB32_Premultiplied);
        icon.setDevicePixelRatio(scale);
        icon.fill(Qt::transparent);
        const double saturation = m_hslColorPicker->saturation();
        m_hslColorPicker->setSaturation(1);
        QPainter painter(&icon);
        m_hslColorPicker->drawPicker(painter, QRectF(0, 0, wide, side));
        painter.end();
        m_hslColorPicker->setSaturation(saturation);
        // Segment numbers match the tabs in setSelectedTab, HSV at 0 and HSL at 1.
        m_selectionControl->setImage(icon, 1);
    }
}

void VXColorPickerController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The flag covers all the steps below, so filling the controls neither changes the well nor
    // clears its special colour. connectOutlets comes first because the other steps use the
    // pointers it finds.
    m_settingUp = true;
    connectOutlets();
    updateSpecialColors();
    drawSegmentIcons();
    setSelectedTab(m_selectedTab);
    m_settingUp = false;
}

}  // namespace Tessarine
