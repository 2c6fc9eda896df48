// The framework's palette-coloured controls in their states, loaded from an interface file with
// run-time attributes and translated titles, drawn with a palette in mode 0 (light) for the light
// picture and mode 1 (dark) for the dark one.
#include "TemplateImage.h"

#include "Tessarine/controls/VXColorButton.h"
#include "Tessarine/controls/VXColorHelpButton.h"
#include "Tessarine/controls/VXColorPopUpButton.h"
#include "Tessarine/controls/VXColorSegmentedControl.h"
#include "Tessarine/controls/VXColorStepper.h"
#include "Tessarine/controls/VXColorSymbolButton.h"
#include "Tessarine/controls/VXColorTextField.h"
#include "Tessarine/controls/VXControlClasses.h"
#include "Tessarine/foundation/PaletteUser.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/View.h"
#include "platform/imaging/QColorBridge.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryFile>
#include <QVBoxLayout>

using namespace Tessarine;
using Position = platform::controls::Button::ImagePosition;

namespace {

const char *const galleryInterface = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>ColourControlsGallery</class>
 <widget class="View" name="ColourControlsGallery">
  <property name="geometry"><rect><x>0</x><y>0</y><width>760</width><height>520</height></rect></property>
  <widget class="VXColorLabel" name="buttonsLabel">
   <property name="geometry"><rect><x>12</x><y>10</y><width>700</width><height>18</height></rect></property>
   <property name="editable"><bool>false</bool></property>
   <property name="bezeled"><bool>false</bool></property>
   <property name="drawsBackground"><bool>false</bool></property>
   <property name="stringValue"><string>Colour buttons: enabled, pressed, disabled, inverted, default, hover</string></property>
   <property name="labelLevel"><number>1</number></property>
  </widget>
  <widget class="VXColorButton" name="enabled">
   <property name="geometry"><rect><x>12</x><y>32</y><width>110</width><height>26</height></rect></property>
   <property name="title"><string>Save</string></property>
  </widget>
  <widget class="VXColorButton" name="pressed">
   <property name="geometry"><rect><x>132</x><y>32</y><width>110</width><height>26</height></rect></property>
   <property name="title"><string>Pressed</string></property>
  </widget>
  <widget class="VXColorButton" name="disabled">
   <property name="geometry"><rect><x>252</x><y>32</y><width>110</width><height>26</height></rect></property>
   <property name="title"><string>Disabled</string></property>
   <property name="enabled"><bool>false</bool></property>
  </widget>
  <widget class="VXColorButton" name="inverted">
   <property name="geometry"><rect><x>372</x><y>32</y><width>110</width><height>26</height></rect></property>
   <property name="title"><string>Inverted</string></property>
   <property name="isInverted"><bool>true</bool></property>
  </widget>
  <widget class="VXColorButton" name="default">
   <property name="geometry"><rect><x>492</x><y>32</y><width>110</width><height>26</height></rect></property>
   <property name="title"><string>OK</string></property>
   <property name="keyEquivalent"><string>&#13;</string></property>
  </widget>
  <widget class="VXColorButton" name="hover">
   <property name="geometry"><rect><x>612</x><y>32</y><width>130</width><height>26</height></rect></property>
   <property name="title"><string>Hover face</string></property>
   <property name="bordered"><bool>false</bool></property>
  </widget>
  <widget class="VXColorLabel" name="imagesLabel">
   <property name="geometry"><rect><x>12</x><y>68</y><width>700</width><height>18</height></rect></property>
   <property name="editable"><bool>false</bool></property>
   <property name="bezeled"><bool>false</bool></property>
   <property name="drawsBackground"><bool>false</bool></property>
   <property name="stringValue"><string>Image positions: left, right, above, below, image only, overlaps, action menu</string></property>
   <property name="labelLevel"><number>1</number></property>
  </widget>
  <widget class="VXColorButton" name="left">
   <property name="geometry"><rect><x>12</x><y>90</y><width>96</width><height>26</height></rect></property>
   <property name="title"><string>Left</string></property>
  </widget>
  <widget class="VXColorButton" name="right">
   <property name="geometry"><rect><x>116</x><y>90</y><width>96</width><height>26</height></rect></property>
   <property name="title"><string>Right</string></property>
  </widget>
  <widget class="VXColorButton" name="above">
   <property name="geometry"><rect><x>220</x><y>90</y><width>80</width><height>46</height></rect></property>
   <property name="title"><string>Above</string></property>
  </widget>
  <widget class="VXColorButton" name="below">
   <property name="geometry"><rect><x>308</x><y>90</y><width>80</width><height>46</height></rect></property>
   <property name="title"><string>Below</string></property>
  </widget>
  <widget class="VXColorButton" name="imageOnly">
   <property name="geometry"><rect><x>396</x><y>90</y><width>40</width><height>26</height></rect></property>
  </widget>
  <widget class="VXColorButton" name="overlaps">
   <property name="geometry"><rect><x>444</x><y>90</y><width>96</width><height>26</height></rect></property>
   <property name="title"><string>Overlaps</string></property>
  </widget>
  <widget class="VXColorButton" name="menu">
   <property name="geometry"><rect><x>548</x><y>90</y><width>110</width><height>26</height></rect></property>
   <property name="title"><string>Actions</string></property>
   <property name="padding"><sizef><width>12</width><height>3</height></sizef></property>
  </widget>
  <widget class="VXColorLabel" name="othersLabel">
   <property name="geometry"><rect><x>12</x><y>146</y><width>700</width><height>18</height></rect></property>
   <property name="editable"><bool>false</bool></property>
   <property name="bezeled"><bool>false</bool></property>
   <property name="drawsBackground"><bool>false</bool></property>
   <property name="stringValue"><string>Pop-up buttons, symbol and help buttons, text fields, labels, plain button</string></property>
   <property name="labelLevel"><number>1</number></property>
  </widget>
  <widget class="VXColorPopUpButton" name="popUp">
   <property name="geometry"><rect><x>12</x><y>168</y><width>140</width><height>24</height></rect></property>
   <property name="items"><stringlist><string>Small</string><string>Medium</string><string>Large</string></stringlist></property>
   <property name="indexOfSelectedItem"><number>1</number></property>
  </widget>
  <widget class="VXColorPopUpButton" name="popUpPressed">
   <property name="geometry"><rect><x>160</x><y>168</y><width>140</width><height>24</height></rect></property>
   <property name="items"><stringlist><string>Automatic</string><string>Custom</string></stringlist></property>
  </widget>
  <widget class="VXColorPopUpButton" name="popUpInverted">
   <property name="geometry"><rect><x>308</x><y>168</y><width>140</width><height>24</height></rect></property>
   <property name="items"><stringlist><string>None</string><string>Custom</string></stringlist></property>
   <property name="isInverted"><bool>true</bool></property>
  </widget>
  <widget class="VXColorPopUpButton" name="popUpDisabled">
   <property name="geometry"><rect><x>456</x><y>168</y><width>140</width><height>24</height></rect></property>
   <property name="items"><stringlist><string>Large</string></stringlist></property>
   <property name="enabled"><bool>false</bool></property>
  </widget>
  <widget class="VXColorPopUpButton" name="popUpPlain">
   <property name="geometry"><rect><x>604</x><y>168</y><width>140</width><height>24</height></rect></property>
   <property name="items"><stringlist><string>Small</string></stringlist></property>
   <property name="bordered"><bool>false</bool></property>
  </widget>
  <widget class="VXColorSymbolButton" name="symbol">
   <property name="geometry"><rect><x>12</x><y>206</y><width>24</width><height>24</height></rect></property>
  </widget>
  <widget class="VXColorSymbolButton" name="symbolSecondary">
   <property name="geometry"><rect><x>44</x><y>206</y><width>24</width><height>24</height></rect></property>
   <property name="useSecondaryAccent"><bool>true</bool></property>
  </widget>
  <widget class="VXColorSymbolButton" name="symbolDisabled">
   <property name="geometry"><rect><x>76</x><y>206</y><width>24</width><height>24</height></rect></property>
   <property name="enabled"><bool>false</bool></property>
  </widget>
  <widget class="VXColorHelpButton" name="help">
   <property name="geometry"><rect><x>112</x><y>206</y><width>21</width><height>21</height></rect></property>
   <property name="toolTip"><string>Help</string></property>
  </widget>
  <widget class="VXColorHelpButton" name="helpPressed">
   <property name="geometry"><rect><x>140</x><y>206</y><width>21</width><height>21</height></rect></property>
  </widget>
  <widget class="VXColorTextField" name="field">
   <property name="geometry"><rect><x>172</x><y>204</y><width>150</width><height>24</height></rect></property>
   <property name="stringValue"><string>Done</string></property>
  </widget>
  <widget class="VXColorTextField" name="placeholder">
   <property name="geometry"><rect><x>330</x><y>204</y><width>150</width><height>24</height></rect></property>
   <property name="placeholderString"><string>Save</string></property>
  </widget>
  <widget class="VXColorTextField" name="fieldDisabled">
   <property name="geometry"><rect><x>488</x><y>204</y><width>150</width><height>24</height></rect></property>
   <property name="stringValue"><string>Disabled</string></property>
   <property name="enabled"><bool>false</bool></property>
  </widget>
  <widget class="VXColorLabel" name="label0">
   <property name="geometry"><rect><x>12</x><y>244</y><width>110</width><height>18</height></rect></property>
   <property name="editable"><bool>false</bool></property>
   <property name="bezeled"><bool>false</bool></property>
   <property name="drawsBackground"><bool>false</bool></property>
   <property name="stringValue"><string>Label</string></property>
  </widget>
  <widget class="VXColorLabel" name="label1">
   <property name="geometry"><rect><x>122</x><y>244</y><width>110</width><height>18</height></rect></property>
   <property name="editable"><bool>false</bool></property>
   <property name="bezeled"><bool>false</bool></property>
   <property name="drawsBackground"><bool>false</bool></property>
   <property name="stringValue"><string>Secondary</string></property>
   <property name="labelLevel"><number>1</number></property>
  </widget>
  <widget class="VXColorLabel" name="label2">
   <property name="geometry"><rect><x>232</x><y>244</y><width>110</width><height>18</height></rect></property>
   <property name="editable"><bool>false</bool></property>
   <property name="bezeled"><bool>false</bool></property>
   <property name="drawsBackground"><bool>false</bool></property>
   <property name="stringValue"><string>Tertiary</string></property>
   <property name="labelLevel"><number>2</number></property>
  </widget>
  <widget class="VXColorLabel" name="labelAccent">
   <property name="geometry"><rect><x>342</x><y>244</y><width>110</width><height>18</height></rect></property>
   <property name="editable"><bool>false</bool></property>
   <property name="bezeled"><bool>false</bool></property>
   <property name="drawsBackground"><bool>false</bool></property>
   <property name="stringValue"><string>Accent</string></property>
   <property name="colorName"><string>controlAccent</string></property>
  </widget>
  <widget class="VXPlainButton" name="plain">
   <property name="geometry"><rect><x>460</x><y>240</y><width>90</width><height>24</height></rect></property>
   <property name="title"><string>Plain</string></property>
  </widget>
  <widget class="VXPlainButton" name="plainOutlined">
   <property name="geometry"><rect><x>560</x><y>240</y><width>90</width><height>24</height></rect></property>
   <property name="title"><string>Outlined</string></property>
   <property name="hideBezel"><bool>false</bool></property>
  </widget>
  <widget class="Button" name="padded">
   <property name="geometry"><rect><x>12</x><y>280</y><width>160</width><height>28</height></rect></property>
   <property name="title"><string>Padded cell</string></property>
   <property name="cellClass"><string>VXPaddedButtonCell</string></property>
  </widget>
  <widget class="PopUpButton" name="fixedImage">
   <property name="geometry"><rect><x>184</x><y>280</y><width>180</width><height>28</height></rect></property>
   <property name="items"><stringlist><string>Fixed image</string><string>Second</string></stringlist></property>
   <property name="cellClass"><string>VXFixedImagePopUpButtonCell</string></property>
   <property name="cell.fixedImageName" stdset="0"><string>ColorPopUpButtonSymbol</string></property>
  </widget>
  <widget class="VXColorLabel" name="togglesLabel">
   <property name="geometry"><rect><x>12</x><y>322</y><width>700</width><height>18</height></rect></property>
   <property name="editable"><bool>false</bool></property>
   <property name="bezeled"><bool>false</bool></property>
   <property name="drawsBackground"><bool>false</bool></property>
   <property name="stringValue"><string>Check boxes and radio buttons: off, on, mixed, disabled; steppers: plain, pressed up, pressed down</string></property>
   <property name="labelLevel"><number>1</number></property>
  </widget>
  <widget class="VXColorCheckbox" name="checkOff">
   <property name="geometry"><rect><x>12</x><y>346</y><width>80</width><height>20</height></rect></property>
   <property name="title"><string>Off</string></property>
  </widget>
  <widget class="VXColorCheckbox" name="checkOn">
   <property name="geometry"><rect><x>96</x><y>346</y><width>80</width><height>20</height></rect></property>
   <property name="title"><string>On</string></property>
   <property name="state"><number>1</number></property>
  </widget>
  <widget class="VXColorCheckbox" name="checkMixed">
   <property name="geometry"><rect><x>180</x><y>346</y><width>80</width><height>20</height></rect></property>
   <property name="title"><string>Mixed</string></property>
   <property name="allowsMixedState"><bool>true</bool></property>
   <property name="state"><number>-1</number></property>
  </widget>
  <widget class="VXColorCheckbox" name="checkDisabled">
   <property name="geometry"><rect><x>264</x><y>346</y><width>90</width><height>20</height></rect></property>
   <property name="title"><string>Disabled</string></property>
   <property name="state"><number>1</number></property>
   <property name="enabled"><bool>false</bool></property>
  </widget>
  <widget class="VXColorRadioButton" name="radioOff">
   <property name="geometry"><rect><x>364</x><y>346</y><width>80</width><height>20</height></rect></property>
   <property name="title"><string>Off</string></property>
  </widget>
  <widget class="VXColorRadioButton" name="radioOn">
   <property name="geometry"><rect><x>448</x><y>346</y><width>80</width><height>20</height></rect></property>
   <property name="title"><string>On</string></property>
   <property name="state"><number>1</number></property>
  </widget>
  <widget class="VXColorRadioButton" name="radioDisabled">
   <property name="geometry"><rect><x>532</x><y>346</y><width>90</width><height>20</height></rect></property>
   <property name="title"><string>Disabled</string></property>
   <property name="enabled"><bool>false</bool></property>
  </widget>
  <widget class="VXColorStepper" name="stepper">
   <property name="geometry"><rect><x>640</x><y>345</y><width>13</width><height>22</height></rect></property>
  </widget>
  <widget class="VXColorStepper" name="stepperUp">
   <property name="geometry"><rect><x>666</x><y>345</y><width>13</width><height>22</height></rect></property>
  </widget>
  <widget class="VXColorStepper" name="stepperDown">
   <property name="geometry"><rect><x>692</x><y>345</y><width>13</width><height>22</height></rect></property>
  </widget>
  <widget class="VXColorLabel" name="segmentsLabel">
   <property name="geometry"><rect><x>12</x><y>376</y><width>700</width><height>18</height></rect></property>
   <property name="editable"><bool>false</bool></property>
   <property name="bezeled"><bool>false</bool></property>
   <property name="drawsBackground"><bool>false</bool></property>
   <property name="stringValue"><string>Segmented controls: default last, pressed, disabled; square segments; box, colour view</string></property>
   <property name="labelLevel"><number>1</number></property>
  </widget>
  <widget class="VXColorSegmentedControl" name="segments">
   <property name="geometry"><rect><x>12</x><y>400</y><width>220</width><height>24</height></rect></property>
   <property name="labels"><stringlist><string>Left</string><string>Centre</string><string>Right</string></stringlist></property>
  </widget>
  <widget class="VXColorSegmentedControl" name="segmentsPressed">
   <property name="geometry"><rect><x>244</x><y>400</y><width>220</width><height>24</height></rect></property>
   <property name="labels"><stringlist><string>Left</string><string>Centre</string><string>Right</string></stringlist></property>
  </widget>
  <widget class="VXColorSegmentedControl" name="segmentsDisabled">
   <property name="geometry"><rect><x>476</x><y>400</y><width>220</width><height>24</height></rect></property>
   <property name="labels"><stringlist><string>Left</string><string>Centre</string><string>Right</string></stringlist></property>
   <property name="enabled"><bool>false</bool></property>
  </widget>
  <widget class="VXSquareSegmentedControl" name="squareSegments">
   <property name="geometry"><rect><x>12</x><y>436</y><width>300</width><height>36</height></rect></property>
   <property name="labels"><stringlist><string>Grid</string><string>List</string><string>Columns</string></stringlist></property>
   <property name="selectedSegment"><number>1</number></property>
  </widget>
  <widget class="VXColorBox" name="colorBox">
   <property name="geometry"><rect><x>330</x><y>436</y><width>220</width><height>74</height></rect></property>
   <property name="title"><string>Group</string></property>
  </widget>
  <widget class="Tessarine.VXColorView" name="colorView">
   <property name="geometry"><rect><x>570</x><y>440</y><width>120</width><height>60</height></rect></property>
   <property name="color"><color><red>230</red><green>120</green><blue>40</blue></color></property>
   <property name="cornerRadius"><double>10</double></property>
  </widget>
 </widget>
</ui>
)";

// The gallery's ground, carrying the palette every control inside draws with.
class PalettePanel : public platform::appkit::View, public PaletteUser {
public:
    explicit PalettePanel(QVXPalette *palette) : m_palette(palette) {}
    QVXPalette *palette() const override { return m_palette; }

protected:
    void drawRect(QPainter &painter, const QRectF &) override
    {
        painter.fillRect(rect(), platform::imaging::toQColor(usedPalette().windowBackground()));
    }

private:
    QVXPalette *m_palette;
};

template <typename T> T *child(QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

}  // namespace

QWidget *colourControlsGallery()
{
    Tessarine::registerControlClasses();
    platform::appkit::InterfaceLoader::registerClass<platform::appkit::View>(QStringLiteral("View"));
    const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
    auto *palette = new QVXPalette(std::nullopt, std::nullopt);
    palette->setMode(dark ? QVXPalette::Mode::dark : QVXPalette::Mode::light);
    auto *panel = new PalettePanel(palette);
    palette->setParent(panel);

    QTemporaryFile file;
    if (!file.open())
        return panel;
    file.write(galleryInterface);
    file.flush();
    platform::appkit::InterfaceLoader loader;
    QWidget *gallery = loader.loadFile(file.fileName(), panel);
    if (!gallery)
        return panel;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gallery);
    panel->setFixedSize(gallery->size());

    child<VXColorButton>(gallery, "pressed")->setHighlighted(true);
    const QImage star = starImage();
    const std::pair<const char *, Position> placed[] = {{"left", Position::Left},       {"right", Position::Right},
                                                        {"above", Position::Above},     {"below", Position::Below},
                                                        {"imageOnly", Position::ImageOnly}, {"overlaps", Position::Overlaps},
                                                        {"menu", Position::Left}};
    for (const auto &[name, position] : placed) {
        auto *button = child<VXColorButton>(gallery, name);
        button->setImage(star);
        button->setImageIsTemplate(true);
        button->setImagePosition(position);
    }
    auto *menu = new QMenu(gallery);
    menu->addAction(QStringLiteral("First"));
    child<VXColorButton>(gallery, "menu")->setActionMenu(menu);
    for (const char *name : {"symbol", "symbolSecondary", "symbolDisabled"})
        child<VXColorSymbolButton>(gallery, name)->setImage(star);
    child<VXColorPopUpButton>(gallery, "popUpPressed")->setHighlighted(true);
    child<VXColorHelpButton>(gallery, "helpPressed")->setHighlighted(true);
    child<VXColorSegmentedControl>(gallery, "segmentsPressed")->setDefaultSegment(-2);
    child<VXColorSegmentedControl>(gallery, "segmentsPressed")->setSelectedSegment(0);
    // Held down on its middle segment.
    auto *pressedSegments = child<VXColorSegmentedControl>(gallery, "segmentsPressed");
    const QPointF middle = pressedSegments->drawnSegmentRects().at(1).center();
    QMouseEvent press(QEvent::MouseButtonPress, middle, pressedSegments->mapToGlobal(middle), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pressedSegments, &press);
    // A stepper learns its direction from the values it has drawn.
    for (const auto &[name, value] : {std::pair{"stepperUp", 1.0}, {"stepperDown", 0.0}}) {
        auto *stepper = child<VXColorStepper>(gallery, name);
        stepper->setDoubleValue(value == 1.0 ? 0 : 1);
        stepper->grab();
        stepper->setDoubleValue(value);
        stepper->setHighlighted(true);
    }

    // The hover face shows while the pointer is over the button.
    auto *hover = child<VXColorButton>(gallery, "hover");
    panel->show();
    QCursor::setPos(hover->mapToGlobal(hover->rect().center()));
    hover->setBorderedOnHover(true);
    return panel;
}
