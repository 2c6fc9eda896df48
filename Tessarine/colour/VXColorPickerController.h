#pragma once

#include "Tessarine/colour/VXColorCollectionViewController.h"
#include "Tessarine/colour/VXHSVColorList.h"
#include "Tessarine/colour/VXHasAlpha.h"
#include "Tessarine/colour/VXColorSlider.h"
#include "Tessarine/colour/VXHSLColorPickerView.h"
#include "Tessarine/colour/VXHSVColorPickerView.h"
#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/Popover.h"
#include "platform/controls/SegmentedControl.h"
#include "platform/controls/StackView.h"
#include "platform/controls/ViewController.h"

#include <QColorSpace>
#include <QPointer>

#include <optional>

namespace platform::foundation {
class Bundle;
}

namespace Tessarine {

class VXColorWell;

// The content of the colour picker popover of one colour profile: an HSV wheel and an HSL
// rectangle (one shown at a time), an alpha slider, the well's special colours and the user's
// swatches. It keeps the picked colour as visual hue, saturation and brightness against a table
// of the profile's strongest colours, so that the pickers span exactly the profile's gamut, and
// pushes every change into the well it serves.
//
// One controller and one popover exist per profile name for the life of the process.
class VXColorPickerController : public platform::controls::ViewController,
                                public VXHSVColorList,
                                public VXHasAlpha,
                                public VXColorCollectionViewControllerDelegate {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha NOTIFY alphaChanged)
    // Changes with alpha, and is announced with it.
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity NOTIFY alphaChanged)
    Q_PROPERTY(double saturation READ saturation WRITE setSaturation)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab)
    Q_PROPERTY(int selectedSpecialIndex READ selectedSpecialIndex WRITE setSelectedSpecialIndex)
    Q_PROPERTY(bool supportsAlpha READ supportsAlpha WRITE setSupportsAlpha)
public:
    struct Pair {
        platform::controls::Popover *popover;
        VXColorPickerController *controller;
    };
    // The cached pair of the profile "<name>.icc" of the main bundle, made on first use; none for
    // no name or a profile that is missing, unreadable or not one Qt can read.
    static std::optional<Pair> popover(const std::optional<QString> &iccProfileName);
    static std::optional<Pair> popover(const std::optional<QString> &iccProfileName,
                                       const platform::foundation::Bundle &bundle);
    // Frees every pair made so far, the views their interface file made with them; the next
    // popover() of a name makes it again. Done as the program quits.
    static void releasePopovers();

    VXColorPickerController(const QString &name, const QColorSpace &colorSpace);
    ~VXColorPickerController() override;

    QString name() const { return m_name; }
    const QColorSpace &colorSpace() const { return m_colorSpace; }

    QList<platform::foundation::Color> colors() const override { return m_colors; }
    QList<VXColorValue> colorValues() const override { return m_colorValues; }

    double hue() const override { return m_hue; }
    double saturation() const override { return m_saturation; }
    double brightness() const override { return m_brightness; }
    void setHue(double hue) override;
    // Mirrors the saturation into both pickers; pushes nothing.
    void setSaturation(double saturation) override;
    void setBrightness(double brightness) override;
    double alpha() const override { return m_alpha; }
    void setAlpha(double alpha);
    double opacity() const { return 1 - m_alpha; }
    void setOpacity(double opacity) { setAlpha(1 - opacity); }
    bool supportsAlpha() const { return m_supportsAlpha; }
    void setSupportsAlpha(bool supports);
    int selectedTab() const { return m_selectedTab; }
    void setSelectedTab(int tab);
    int selectedSpecialIndex() const { return m_selectedSpecialIndex; }
    void setSelectedSpecialIndex(int index);

    // Takes a colour from outside: hue, saturation and brightness against the table, alpha when
    // the bound well supports it.
    void setColor(const platform::foundation::Color &color);
    // The visual colour of hue, saturation and brightness, opaque.
    platform::foundation::Color currentColor() const;
    // currentColor with alpha: what a new swatch takes; none while a special colour is chosen.
    std::optional<platform::foundation::Color> colorForNewSwatch() const;

    VXColorWell *colorWell() const { return m_colorWell; }
    // Binds the well (none unbinds): the controls take its colour and special colours, and
    // nothing is pushed back while they do.
    void setColorWell(VXColorWell *well);
    QWidget *specialColorInfo() const { return m_specialColorInfo; }

    VXHSVColorPickerView *hsvColorPicker() const { return m_hsvColorPicker; }
    VXHSLColorPickerView *hslColorPicker() const { return m_hslColorPicker; }
    VXColorSlider *alphaSlider() const { return m_alphaSlider; }
    platform::controls::SegmentedControl *selectionControl() const { return m_selectionControl; }
    platform::controls::StackView *specialCheckStack() const { return m_specialCheckStack; }
    platform::controls::Button *specialCheckBox() const { return m_specialCheckBox; }
    platform::controls::Button *specialCheckImage() const { return m_specialCheckImage; }
    platform::controls::StackView *specialPopUpStack() const { return m_specialPopUpStack; }
    platform::controls::PopUpButton *specialPopUpButton() const { return m_specialPopUpButton; }
    platform::controls::Button *specialPopUpImage() const { return m_specialPopUpImage; }
    // The swatches, saved under this controller's profile name.
    VXColorCollectionViewController *colorCollectionController() const { return m_colorCollectionController; }

    // A clicked swatch becomes the colour; a new swatch takes the colour with its alpha.
    void controllerDidSelect(VXColorCollectionViewController *controller, const platform::foundation::Color &color) override;
    std::optional<platform::foundation::Color> colorForController(VXColorCollectionViewController *controller) override;

    // The popover is about to show, and has closed (which deactivates the well it showed for).
    void viewWillAppear();
    void viewDidDisappear();

public slots:
    void hslColorPickerDidChange(QObject *sender);
    void hsvColorPickerDidChange(QObject *sender);
    void alphaSliderDidChange(QObject *sender);
    void selectionControlDidChange(QObject *sender);
    void specialCheckBoxDidChange(QObject *sender);
    void specialPopUpButtonDidChange(QObject *sender);

signals:
    void alphaChanged();

protected:
    void viewDidLoad() override;

private:
    void buildColorTable();
    void hueDidChange();
    void brightnessDidChange();
    void mirrorIntoHSLPicker();
    void retintAlphaSlider();
    void colorDidChange();
    void updateSpecialColors();
    void connectOutlets();
    void drawSegmentIcons();

    QString m_name;
    QColorSpace m_colorSpace;
    QList<platform::foundation::Color> m_colors;
    QList<VXColorValue> m_colorValues;
    QPointer<platform::controls::SegmentedControl> m_selectionControl;
    QPointer<VXHSLColorPickerView> m_hslColorPicker;
    QPointer<VXHSVColorPickerView> m_hsvColorPicker;
    QPointer<VXColorSlider> m_alphaSlider;
    QPointer<platform::controls::StackView> m_specialCheckStack;
    QPointer<platform::controls::Button> m_specialCheckBox;
    QPointer<platform::controls::Button> m_specialCheckImage;
    QPointer<platform::controls::StackView> m_specialPopUpStack;
    QPointer<platform::controls::PopUpButton> m_specialPopUpButton;
    QPointer<platform::controls::Button> m_specialPopUpImage;
    QPointer<VXColorCollectionViewController> m_colorCollectionController;
    QPointer<QWidget> m_hsvPane;
    QPointer<QWidget> m_hslPane;
    int m_selectedTab = 0;
    bool m_settingUp = false;
    QPointer<VXColorWell> m_colorWell;
    QPointer<QWidget> m_specialColorInfo;
    int m_selectedSpecialIndex = 0;
    double m_hue = 0.0;
    double m_brightness = 1.0;
    double m_saturation = 1.0;
    double m_alpha = 1.0;
    bool m_supportsAlpha = true;
    QPointer<VXColorWell> m_activeColorWell;
    bool m_updatingFromHSLPicker = false;
    bool m_updatingFromHSVPicker = false;
};

}  // namespace Tessarine
