#include "library/effects/VXEffectSettingsPanel.h"

#include "library/effects/VXEffect.h"
#include "library/filters/VXFilter.h"
#include "library/resources/ResourceFolders.h"
#include "library/foundation/TemporaryDocumentFolders.h"
#include "library/interface/CategoryPopUpEntries.h"
#include "library/resources/LocalizedText.h"
#include "library/controls/VXAlphaColorWell.h"
#include "library/controls/VXClassicGradientPicker.h"
#include "library/controls/VXLabel.h"
#include "library/controls/VXSlider.h"
#include "library/foundation/VXTempCleaner.h"
#include "platform/appkit/Appearance.h"
#include "platform/appkit/OpenSavePanel.h"
#include "platform/controls/Button.h"
#include "platform/controls/PopUpButton.h"
#include "platform/foundation/Color.h"
#include "platform/foundation/GradientStop.h"
#include "platform/imaging/Filter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <QDial>
#include <QEvent>

using platform::controls::Button;
using platform::controls::PopUpButton;
using platform::foundation::Color;
using platform::foundation::GradientStops;
using namespace QVXExtension;

namespace {

const QString action = QStringLiteral("controlValueChanged:");
const QStringList minimumKeys = {QStringLiteral("minValue"), platform::imaging::attribute::SliderMinimum,
                                 platform::imaging::attribute::Minimum};
const QStringList maximumKeys = {QStringLiteral("maxValue"), platform::imaging::attribute::SliderMaximum,
                                 platform::imaging::attribute::Maximum};
const char *const inputProperty = "settingsInputKey";

std::optional<QString> chooseImageFile(QWidget *parent)
{
    platform::appkit::OpenSavePanel panel(platform::appkit::OpenSavePanel::Kind::Open, parent);
    panel.setAllowedFileTypes(QVXExtension::imageTypes());
    if (!panel.runModal() || panel.URLs().isEmpty())
        return std::nullopt;
    return panel.URLs().constFirst().toLocalFile();
}

// The slider curve of VXSlider that is exponential.
constexpr int exponentialCurve = 3;

}  // namespace

QVariant VXEffectSettingsPanel::valueFromDicts(const QList<QVariantMap> &dicts, const QStringList &keys)
{
    for (const QVariantMap &dict : dicts) {
        for (const QString &key : keys) {
            const QVariant value = dict.value(key);
            if (value.isValid())
                return value;
        }
    }
    return {};
}

VXEffectSettingsPanel::VXEffectSettingsPanel(VXEffect &effect, QWidget *parent)
    : View(parent)
    , m_effect(&effect)
{
    setCommandHandler(action, [this](QObject *sender) { controlValueChanged(sender); });
    const QStringList rows = effect.settingsUIOrder();
    const int rowCount = int(rows.size());
    // An effect without rows gets an empty panel rather than a negative height.
    resize(panelWidth, qMax(0, rowSpacing * rowCount - 5));
    const QVariantMap attributes = effect.filter() ? effect.filter()->attributes() : QVariantMap();
    for (int index = 0; index < rowCount; ++index) {
        const QString &rowKey = rows.at(index);
        if (!effect.settingsUI().contains(rowKey))
            platform::foundation::Log::warning(QStringLiteral("settingsUI Description for '%1' is missing in Effect '%2'")
                                                   .arg(rowKey, effect.name()));
        const QVariantMap row = effect.settingsUI().value(rowKey).toMap();
        const int type = row.value(QStringLiteral("type"), 0).toInt();
        const QString input = row.value(QStringLiteral("inputName")).toString();

        auto *label = new VXLabel(this);
        label->setStringValue(localizedForTable(rowKey, QStringLiteral("EffectSettings")));
        // The shadow style brings a text colour of its own: the label's grey is set after it.
        label->setTextShadowName(QStringLiteral("TextWhite0px"));
        m_labels << label;
        place(label, index, rowCount, QRect(3, 2, 100, 22), false);
        m_lastRow = index;

        if (type < 0 || type > 5 || input.isEmpty())
            continue;
        const QVariantMap inputAttributes = attributes.value(input).toMap();
        QWidget *control = makeControl(ControlType(type), row, inputAttributes, input);
        control->setProperty(inputProperty, input);
        m_boundSettings << input;
        m_settingsControls << control;
    }
    colourLabels();
    connect(&effect, &VXEffect::settingsRefreshed, this, &VXEffectSettingsPanel::refresh);
    m_effect->updateSettings();
    refresh();
}

QWidget *VXEffectSettingsPanel::makeControl(ControlType type, const QVariantMap &row, const QVariantMap &attributes,
                                            const QString &input)
{
    const QList<QVariantMap> dicts = {row, attributes};
    const int rowCount = int(m_effect->settingsUIOrder().size());
    // The control shares the row of the label placed last.
    const int labelRow = m_lastRow;
    auto wire = [this](platform::appkit::Control *control) {
        control->setControlSize(platform::appkit::Control::ControlSize::Small);
        control->setTarget(this);
        control->setAction(action);
    };
    switch (type) {
    case ControlType::Slider: {
        auto *slider = new VXSlider(this);
        wire(slider);
        slider->setMinValue(valueFromDicts(dicts, minimumKeys).toDouble());
        slider->setMaxValue(valueFromDicts(dicts, maximumKeys).toDouble());
        const QVariant factor = valueFromDicts(dicts, {QStringLiteral("expFactor")});
        if (factor.isValid() && factor.toDouble() >= 1.0) {
            slider->setSliderCurve(exponentialCurve);
            slider->setExpFactor(factor.toDouble());
        }
        place(slider, labelRow, rowCount, QRect(110, 4, 190, 15), true);
        return slider;
    }
    case ControlType::PopUp: {
        auto *popUp = new PopUpButton(this);
        wire(popUp);
        const QStringList choices = valueFromDicts(dicts, {QStringLiteral("choices")}).toStringList();
        addEntries(*popUp, choices);
        if (valueFromDicts(dicts, {QStringLiteral("customImage")}).toBool()) {
            popUp->addSeparatorItem();
            popUp->addItemWithTitle(localizedForTable(QStringLiteral("Custom Image"), QStringLiteral("Controls")));
        }
        m_settingsPopupNames.insert(input, choices);
        const QString notification = row.value(QStringLiteral("notification")).toString();
        if (!notification.isEmpty()) {
            m_notificationPopUps.insert(notification, popUp);
            platform::foundation::NotificationCenter::defaultCenter().addObserver(
                notification, nullptr, [this, notification](const auto &) { updatePopupButton(notification); }, this);
        }
        place(popUp, labelRow, rowCount, QRect(110, 0, 190, 23), true);
        return popUp;
    }
    case ControlType::ColorWell: {
        auto *well = new VXAlphaColorWell(this);
        wire(well);
        well->setSupportsAlpha(row.value(QStringLiteral("hasAlpha")).toBool());
        place(well, labelRow, rowCount, QRect(110, 0, 45, 22), false);
        return well;
    }
    case ControlType::CheckBox: {
        auto *box = new Button(this);
        wire(box);
        box->setButtonType(Button::ButtonType::Switch);
        box->setTitle(QString());
        place(box, labelRow, rowCount, QRect(110, 0, 190, 23), true);
        return box;
    }
    case ControlType::Dial: {
        auto *dial = new QDial(this);
        // The dial keeps hundredths of the range on its integer scale.
        dial->setRange(0, 1000);
        dial->setProperty("minValue", valueFromDicts(dicts, minimumKeys).toDouble());
        dial->setProperty("maxValue", valueFromDicts(dicts, maximumKeys).toDouble());
        connect(dial, &QDial::valueChanged, this, [this, dial] { controlValueChanged(dial); });
        place(dial, labelRow, rowCount, QRect(110, 2, 20, 20), false);
        return dial;
    }
    case ControlType::Gradient: {
        auto *picker = new VXClassicGradientPicker(this);
        wire(picker);
        place(picker, labelRow, rowCount, QRect(99, 0, 201, 27), true);
        return picker;
    }
    }
    return nullptr;
}

void VXEffectSettingsPanel::place(QWidget *widget, int row, int rowCount, const QRect &frame, bool followsWidth)
{
    // Frames are given from the row's lower edge; row 0 is at the top.
    const int rowBottom = height() - rowSpacing * (rowCount - 1 - row);
    widget->setGeometry(frame.x(), rowBottom - frame.y() - frame.height(),
                        frame.width() + (followsWidth ? width() - panelWidth : 0), frame.height());
    m_placed.append({widget, frame.width(), followsWidth});
}

void VXEffectSettingsPanel::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    for (const Placed &placed : std::as_const(m_placed)) {
        if (placed.widget && placed.followsWidth)
            placed.widget->resize(placed.baseWidth + width() - panelWidth, placed.widget->height());
    }
}

QWidget *VXEffectSettingsPanel::controlForInput(const QString &inputKey) const
{
    const qsizetype index = m_boundSettings.indexOf(inputKey);
    return index < 0 ? nullptr : m_settingsControls.at(index);
}

void VXEffectSettingsPanel::controlValueChanged(QObject *sender)
{
    if (m_refreshing || !m_effect)
        return;
    auto *control = qobject_cast<QWidget *>(sender);
    const qsizetype index = m_settingsControls.indexOf(control);
    if (index < 0)
        return;
    const QString key = m_boundSettings.at(index);
    QVariant value;
    if (auto *popUp = qobject_cast<PopUpButton *>(control)) {
        const QStringList choices = m_settingsPopupNames.value(key);
        const int selected = popUp->indexOfSelectedItem();
        if (selected >= 0 && selected < choices.size()) {
            value = choices.at(selected);
            m_effect->setImageResource(key, QVariant());
        } else {
            // "Custom Image": a private copy of the chosen file is the value.
            const std::optional<QString> file = m_chooseImage ? m_chooseImage() : chooseImageFile(window());
            if (!file) {
                refresh();  // cancelled: the pop-up shows the unchanged value again
                return;
            }
            const std::optional<QString> reference =
                VXTempCleaner::tempCopyFor(*file, QStringLiteral("EffectResource-") + randomStringWithLength(10));
            if (!reference) {
                refresh();
                return;
            }
            m_effect->setImageResource(key, *reference);
            value = *reference;
        }
    } else if (auto *box = qobject_cast<Button *>(control)) {
        value = box->state() == Button::State::On;
    } else if (auto *picker = qobject_cast<VXClassicGradientPicker *>(control)) {
        value = QVariant::fromValue(picker->gradient());
    } else if (auto *well = qobject_cast<VXAlphaColorWell *>(control)) {
        value = QVariant::fromValue(well->color());
    } else if (auto *slider = qobject_cast<VXSlider *>(control)) {
        value = slider->doubleValue();
    } else if (auto *dial = qobject_cast<QDial *>(control)) {
        const double minimum = dial->property("minValue").toDouble();
        const double maximum = dial->property("maxValue").toDouble();
        value = minimum + (maximum - minimum) * dial->value() / 1000.0;
    }
    m_effect->setValue(key, value);
}

void VXEffectSettingsPanel::updatePopupButton(const QString &notificationName)
{
    auto *popUp = qobject_cast<PopUpButton *>(m_notificationPopUps.value(notificationName).data());
    const qsizetype index = m_settingsControls.indexOf(popUp);
    if (!popUp || index < 0 || !m_effect)
        return;
    const QString key = m_boundSettings.at(index);
    popUp->removeAllItems();
    // Only a library filter tells its choices; any other leaves the pop-up empty.
    auto *filter = dynamic_cast<VXFilter *>(m_effect->filter().get());
    if (!filter)
        return;
    const QStringList choices = filter->settingsForKey(key).value(QStringLiteral("choices")).toStringList();
    m_refreshing = true;
    addEntries(*popUp, choices);
    m_settingsPopupNames.insert(key, choices);
    const qsizetype selected = choices.indexOf(m_effect->settingsValueForKey(key).toString());
    popUp->selectItemAtIndex(int(qMax<qsizetype>(selected, 0)));
    m_refreshing = false;
    if (selected < 0 && !choices.isEmpty())
        controlValueChanged(popUp);
}

void VXEffectSettingsPanel::refresh()
{
    if (!m_effect)
        return;
    m_refreshing = true;
    for (qsizetype index = 0; index < m_settingsControls.size(); ++index) {
        QWidget *control = m_settingsControls.at(index);
        const QString key = m_boundSettings.at(index);
        const QVariant value = m_effect->settingsValueForKey(key);
        if (auto *popUp = qobject_cast<PopUpButton *>(control)) {
            const QStringList choices = m_settingsPopupNames.value(key);
            qsizetype selected = choices.indexOf(value.toString());
            if (selected < 0)
                selected = choices.indexOf(localized(value.toString()));
            // A reference that is not a listed choice is a custom image.
            if (selected < 0 && popUp->numberOfItems() > choices.size())
                selected = popUp->numberOfItems() - 1;
            popUp->selectItemAtIndex(int(selected));
        } else if (auto *box = qobject_cast<Button *>(control)) {
            box->setState(value.toBool() ? Button::State::On : Button::State::Off);
        } else if (auto *picker = qobject_cast<VXClassicGradientPicker *>(control)) {
            picker->setGradient(value.value<GradientStops>());
        } else if (auto *well = qobject_cast<VXAlphaColorWell *>(control)) {
            well->setColor(value.value<Color>());
        } else if (auto *slider = qobject_cast<VXSlider *>(control)) {
            slider->setDoubleValue(value.toDouble());
        } else if (auto *dial = qobject_cast<QDial *>(control)) {
            const double minimum = dial->property("minValue").toDouble();
            const double maximum = dial->property("maxValue").toDouble();
            dial->setValue(maximum > minimum ? qRound((value.toDouble() - minimum) / (maximum - minimum) * 1000) : 0);
        }
    }
    m_refreshing = false;
}

void VXEffectSettingsPanel::colourLabels()
{
    const QColor grey = platform::appkit::Appearance::paletteIsDark(palette()) ? QColor(196, 196, 196) : QColor(71, 71, 71);
    for (VXLabel *label : m_labels)
        if (label)
            label->setTextColor(grey);
}

void VXEffectSettingsPanel::changeEvent(QEvent *event)
{
    View::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        colourLabels();
}
