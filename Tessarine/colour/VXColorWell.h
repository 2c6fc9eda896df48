#pragma once

#include "platform/controls/ColorWell.h"
#include "platform/controls/Popover.h"
#include "platform/controls/ViewController.h"
#include "platform/foundation/Color.h"

#include <QImage>
#include <QPointer>
#include <QVariant>

#include <optional>


namespace Tessarine {

class VXColorPickerController;

// The framework's colour well. With a colour profile name it opens the picker popover of that
// profile; without one (or when the profile cannot be read) the shared colour panel, keeping its
// own colour while the panel opens and taking the panel from any other framework well first; the
// panel then follows the well's continuous setting. It may also show a special colour: a named
// choice of its owner drawn as an inset swatch.
//
// The colour is kept with its exact components; the base well's colour only shows it.
class VXColorWell : public platform::controls::ColorWell {
    Q_OBJECT
    Q_PROPERTY(QString iccProfileName READ iccProfileNameText WRITE setIccProfileNameText)
public:
    // A named choice; two are the same choice when their names are equal.
    struct SpecialColor {
        QVariant value;
        QString name;
        platform::foundation::Color color;
        QImage image;
        friend bool operator==(const SpecialColor &left, const SpecialColor &right) { return left.name == right.name; }
    };

    explicit VXColorWell(QWidget *parent = nullptr);
    ~VXColorWell() override;

    const std::optional<QString> &iccProfileName() const { return m_iccProfileName; }
    void setIccProfileName(std::optional<QString> name) { m_iccProfileName = std::move(name); }
    QWidget *specialColorInfo() const { return m_specialColorInfo; }
    void setSpecialColorInfo(QWidget *view) { m_specialColorInfo = view; }
    const QList<SpecialColor> &specialColors() const { return m_specialColors; }
    void setSpecialColors(const QList<SpecialColor> &colors) { m_specialColors = colors; }
    const std::optional<SpecialColor> &specialColor() const { return m_specialColor; }
    // Shows the panel's alpha control at once while this well has the panel.
    void setSupportsAlpha(bool supports);
    bool isOpening() const { return m_isOpening; }

    platform::foundation::Color color() const { return m_color; }
    // Dropped while the shared panel opens.
    virtual void setColor(const platform::foundation::Color &color);

    VXColorPickerController *colorController() const { return m_colorController; }
    // Unbinds the previous controller (when it serves this well) and binds the new one, which
    // takes this well's colour and special colours.
    void setColorController(VXColorPickerController *controller);
    platform::controls::Popover *colorPopOver() const { return m_colorPopOver; }

    // Opens the popover of the profile, else the shared colour panel.
    void activate(bool exclusive);
    virtual void deactivate();
    // Chooses the special colour (none for the plain colour); a real change redraws and sends the action.
    void selectSpecialColor(const std::optional<SpecialColor> &choice);

    // The framework well that last opened the shared panel and still holds it.
    static VXColorWell *panelOwner();

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void changeColor(const QColor &colour) override;

private:
    QString iccProfileNameText() const { return m_iccProfileName.value_or(QString()); }
    void setIccProfileNameText(const QString &name);

    std::optional<QString> m_iccProfileName;
    QPointer<QWidget> m_specialColorInfo;
    QList<SpecialColor> m_specialColors;
    std::optional<SpecialColor> m_specialColor;
    bool m_isOpening = false;
    platform::foundation::Color m_color;
    // Controllers live as long as the process (one per profile, cached).
    VXColorPickerController *m_colorController = nullptr;
    QPointer<platform::controls::Popover> m_colorPopOver;
};

}  // namespace Tessarine
