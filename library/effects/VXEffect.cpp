#include "library/effects/VXEffect.h"

#include "library/foundation/NSGradient+QVXExtension.h"
#include "library/foundation/NSString+Localization.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/ImageAccumulator.h"
#include "library/effects/VXFilter.h"

#include <QGradientStops>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>

using platform::foundation::Log;
using platform::foundation::NotificationCenter;
using platform::imaging::Filter;
using platform::imaging::Image;

namespace {

const QString nameKey = QStringLiteral("name");
const QString enabledKey = QStringLiteral("isEnabled");
const QString resourceKey = QStringLiteral("resource");
const QString inputImageKey = QStringLiteral("inputImage");
const QString gradientKey = QStringLiteral("inputGradient");
const QStringList colourKeys = {QStringLiteral("inputColor"), QStringLiteral("inputTargetColor")};
const QString effectSettingsTable = QStringLiteral("EffectSettings");

std::atomic<bool> accumulatorOn{false};

const void *filterIdentity(const std::shared_ptr<Filter> &filter)
{
    return static_cast<const void *>(filter.get());
}

// "r g b a" (or "r g b"), the text form of colours in stored settings.
std::optional<QColor> colourFromString(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    double components[4] = {0, 0, 0, 1};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        components[i] = parts[i].toDouble(&ok);
        if (!ok)
            return std::nullopt;
    }
    return QColor::fromRgbF(float(components[0]), float(components[1]), float(components[2]), float(components[3]));
}

// Four significant digits: the colour's own precision prints back as the text it was read from.
QString stringFromColour(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    QStringList parts;
    for (const float component : {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()})
        parts.append(QString::number(component, 'g', 4));
    return parts.join(QLatin1Char(' '));
}

bool isGradient(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<QGradientStops>();
}

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Repeated changes of one key by one target while the left button stays down make one undo
// step; without a pressed button every change is its own step.
struct MouseGesture {
    const void *target = nullptr;
    QString key;
};

bool foldsIntoGesture(const void *target, const QString &key)
{
    static MouseGesture gesture;
    const bool pressed = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                         && (QGuiApplication::mouseButtons() & Qt::LeftButton);
    if (!pressed) {
        gesture = {};
        return false;
    }
    if (gesture.target == target && gesture.key == key)
        return true;
    gesture = {target, key};
    return false;
}

}  // namespace

bool VXEffect::accumulatorFlag()
{
    return accumulatorOn.load();
}

void VXEffect::setAccumulatorFlag(bool on)
{
    accumulatorOn.store(on);
}

std::unique_ptr<VXEffect> VXEffect::make(const QVariantMap &description, const QVariantMap &settings)
{
    const QString name = description.value(nameKey).toString();
    const QString filterName = description.value(QStringLiteral("ciName"), name).toString();
    std::shared_ptr<Filter> filter = Filter::make(filterName);
    if (!filter) {
        filter = Filter::make(filterName + QStringLiteral("Filter"));
        if (filter)
            Log::warning(QStringLiteral("Filter with name %1 not found, %1Filter used instead").arg(filterName));
        else {
            Log::warning(QStringLiteral("Neither Filter with name %1 nor %1Filter found").arg(filterName));
            return nullptr;
        }
    }
    std::unique_ptr<VXEffect> effect(new VXEffect(description, std::move(filter)));
    effect->setSettings(settings);
    return effect;
}

std::unique_ptr<VXEffect> VXEffect::effectWithName(const QString &name, const QVariantMap &settings)
{
    return make({{nameKey, name}}, settings);
}

VXEffect::VXEffect(const QVariantMap &description, std::shared_ptr<Filter> filter) : m_filter(std::move(filter))
{
    setEnabled(true);
    m_name = description.value(nameKey).toString();
    m_displayName = description.value(QStringLiteral("displayName"), m_name).toString();
    m_settingsUIDict = description.value(QStringLiteral("settingsUI")).toMap();
    m_settingsKeys = description.contains(QStringLiteral("settingsUIOrder"))
                         ? description.value(QStringLiteral("settingsUIOrder")).toStringList()
                         : m_settingsUIDict.keys();
    for (const QString &row : std::as_const(m_settingsKeys)) {
        const QString input = m_settingsUIDict.value(row).toMap().value(QStringLiteral("inputName")).toString();
        if (!input.isEmpty() && !m_boundSettings.contains(input))
            m_boundSettings.append(input);
    }
    NotificationCenter::defaultCenter().addObserver(
        VXFilter::updateNotification, filterIdentity(m_filter), [this](const auto &) { updateFilter(); }, this);
    m_relative = description.value(QStringLiteral("relative")).toStringList();
    m_globals = description.value(QStringLiteral("globals")).toMap();
    m_baseSettings = description.value(QStringLiteral("defaultSettings")).toMap();
}

VXEffect::~VXEffect()
{
    NotificationCenter::defaultCenter().removeObserver(static_cast<const QObject *>(this));
    if (m_undoManager)
        m_undoManager->removeAllActionsWithTarget(this);
    m_successor = nullptr;
}

QVariantMap VXEffect::settings() const
{
    QVariantMap stored = m_settings;
    for (const QString &key : colourKeys) {
        const QVariant value = stored.value(key);
        if (value.isValid() && value.typeId() == QMetaType::QColor)
            stored.insert(key, stringFromColour(value.value<QColor>()));
    }
    const QVariant gradient = stored.value(gradientKey);
    if (isGradient(gradient))
        stored.insert(gradientKey, QVXExtension::stringRepresentation(gradient.value<QGradientStops>()));
    stored.insert(enabledKey, m_enabled);
    stored.insert(resourceKey, m_imageResources);
    return stored;
}

void VXEffect::setSettings(const QVariantMap &settings)
{
    observeFilterSettings(false);
    m_settings = m_baseSettings;
    m_settings.insert(settings);
    m_settings.insert(nameKey, m_name);
    m_imageResources = m_settings.take(resourceKey).toMap();
    if (m_settings.contains(enabledKey))
        setEnabled(m_settings.take(enabledKey).toBool());
    for (const QString &key : colourKeys) {
        const QVariant value = m_settings.value(key);
        if (value.typeId() != QMetaType::QString)
            continue;
        if (const auto colour = colourFromString(value.toString()))
            m_settings.insert(key, *colour);
        else
            m_settings.remove(key);
    }
    const QVariant gradient = m_settings.value(gradientKey);
    if (gradient.typeId() == QMetaType::QString) {
        const QGradientStops stops = QVXExtension::gradientWithString(gradient.toString());
        if (stops.isEmpty())
            m_settings.remove(gradientKey);
        else
            m_settings.insert(gradientKey, QVariant::fromValue(stops));
    }
    m_filter->setDefaults();
    const double length = referenceLength();
    for (auto entry = m_settings.cbegin(); entry != m_settings.cend(); ++entry)
        setFilterInput(entry.key(), entry.value(), length);
    if (m_successor && m_enabled)
        m_successor->setInputImage(outputImage());
    updateSettings();
    observeFilterSettings(true);
}

Image VXEffect::inputImage() const
{
    if (!isFilterInput(inputImageKey))
        return {};
    return m_filter->value(inputImageKey).value<Image>();
}

Image VXEffect::outputImage()
{
    if (inputImage().isNull()) {
        if (!m_waitingForUpdate) {
            m_waitingForUpdate = true;
            NotificationCenter::defaultCenter().post(needsUpdateNotification, static_cast<const QObject *>(this));
        }
        return {};
    }
    m_waitingForUpdate = false;
    if (!m_relative.isEmpty()) {
        const double length = referenceLength();
        for (const QString &key : std::as_const(m_relative)) {
            if (m_settings.contains(key))
                setFilterInput(key, m_settings.value(key), length);
        }
    }
    const Image output = m_filter->outputImage();
    const QRectF extent = output.extent();
    if (!accumulatorFlag() || output.isNull() || platform::imaging::extent::isInfinite(extent)
        || extent.width() <= 0 || extent.height() <= 0)
        return output;
    // Drawn at the origin, so that the pixels no longer depend on the recipe behind them.
    platform::imaging::ImageAccumulator accumulator(QRectF(0, 0, extent.width(), extent.height()),
                                                    platform::imaging::ImageAccumulator::Format::RGBAFloat);
    accumulator.setImage(output.transformed(QTransform::fromTranslate(-extent.x(), -extent.y())));
    return accumulator.image().transformed(QTransform::fromTranslate(extent.x(), extent.y()));
}

void VXEffect::setInputImage(const Image &image)
{
    if (image.isNull() || !isFilterInput(inputImageKey))
        return;
    m_filter->setValue(inputImageKey, QVariant::fromValue(image));
    if (!m_successor)
        return;
    if (m_enabled)
        m_successor->setInputImage(outputImage());
    else
        m_successor->setInputImage(image);
}

void VXEffect::setGlobalSettings(const QVariantMap &globals)
{
    m_effectProportion = globals.value(QStringLiteral("portion")).toDouble();
    for (auto global = m_globals.cbegin(); global != m_globals.cend(); ++global) {
        if (globals.contains(global.key()))
            setFilterInput(global.value().toString(), globals.value(global.key()), 0);
    }
    if (m_successor)
        m_successor->setGlobalSettings(globals);
}

void VXEffect::removeImageInput()
{
    if (isFilterInput(inputImageKey))
        m_filter->setValue(inputImageKey, QVariant());
    if (m_successor)
        m_successor->removeImageInput();
}

void VXEffect::addResourcesToArray(QStringList &resources)
{
    for (const QVariant &reference : std::as_const(m_imageResources)) {
        const QString text = reference.toString();
        if (!text.isEmpty() && !resources.contains(text))
            resources.append(text);
    }
}

void VXEffect::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    if (registerUndo(QStringLiteral("enabled"), m_enabled) && m_undoManager) {
        const QString verb = QVXExtension::localizedForTable(enabled ? QStringLiteral("Enable") : QStringLiteral("Disable"),
                                                             effectSettingsTable);
        m_undoManager->setActionName(QStringLiteral("%1 %2").arg(verb, QVXExtension::localized(m_name)));
    }
    m_enabled = enabled;
    if (!m_successor)
        return;
    if (m_enabled)
        m_successor->setInputImage(outputImage());
    else
        m_successor->setInputImage(inputImage());
}

void VXEffect::setValue(const QString &key, const QVariant &value)
{
    if (key == QLatin1String("enabled")) {
        setEnabled(value.toBool());
        return;
    }
    QVariantMap undoSettings = m_settings;
    // Custom image references are not part of the working settings; undo must keep them.
    undoSettings.insert(resourceKey, m_imageResources);
    if (key == QLatin1String("settings")) {
        registerUndo(key, undoSettings);
        setSettings(value.toMap());
        return;
    }
    if (!m_boundSettings.contains(key)) {
        Log::warning(QStringLiteral("Effect '%1' has no setting '%2'").arg(m_name, key));
        return;
    }
    if (registerUndo(QStringLiteral("settings"), undoSettings) && m_undoManager)
        m_undoManager->setActionName(QStringLiteral("%1 %2").arg(QVXExtension::localized(m_name),
                                                                 QVXExtension::localizedForTable(key, effectSettingsTable)));
    if (value.isValid())
        m_settings.insert(key, value);
    else
        m_settings.remove(key);
    setFilterInput(key, value, referenceLength());
    if (m_successor && m_enabled) {
        const Image output = outputImage();
        if (!output.isNull())
            m_successor->setInputImage(output);
    }
    updateSettings();
}

QVariant VXEffect::settingsValueForKey(const QString &key) const
{
    if (m_settings.contains(key))
        return m_settings.value(key);
    return isFilterInput(key) ? m_filter->value(key) : QVariant();
}

std::shared_ptr<Filter> VXEffect::filterForInputSize(const QSizeF &size)
{
    const double length = referenceLengthFor(size);
    for (const QString &key : std::as_const(m_relative)) {
        if (m_settings.contains(key))
            setFilterInput(key, m_settings.value(key), length);
    }
    return m_filter;
}

void VXEffect::updateFilter()
{
    if (m_successor && m_enabled)
        m_successor->setInputImage(outputImage());
}

void VXEffect::updateSettings()
{
    // Only the settings panel rereads the filter's inputs; there is none yet.
}

QString VXEffect::description() const
{
    QStringList pairs;
    for (auto entry = m_settings.cbegin(); entry != m_settings.cend(); ++entry)
        pairs.append(QStringLiteral("%1 = %2").arg(entry.key(), entry.value().toString()));
    return QStringLiteral("Effect: %1 (%2)\nSettings: {%3}").arg(m_displayName, m_name, pairs.join(QStringLiteral("; ")));
}

double VXEffect::referenceLength() const
{
    if (m_effectProportion > 0)
        return m_effectProportion;
    const Image input = inputImage();
    if (input.isNull())
        return 0;
    return std::min(input.extent().width(), input.extent().height());
}

double VXEffect::referenceLengthFor(const QSizeF &size) const
{
    return m_effectProportion > 0 ? m_effectProportion : std::min(size.width(), size.height());
}

bool VXEffect::isFilterInput(const QString &key) const
{
    return m_filter->inputKeys().contains(key);
}

// Keys that are not inputs of the filter (such as "name") stay in the settings only: stored
// documents must not reach anything but a filter's inputs.
void VXEffect::setFilterInput(const QString &key, const QVariant &value, double length)
{
    if (!isFilterInput(key))
        return;
    if (m_relative.contains(key) && isNumber(value))
        m_filter->setValue(key, value.toDouble() * length);
    else
        m_filter->setValue(key, value);
}

void VXEffect::observeFilterSettings(bool observe)
{
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    if (observe)
        centre.addObserver(VXFilter::settingsNotification, filterIdentity(m_filter), [this](const auto &) { updateSettings(); },
                           this);
    else
        centre.removeObserver(static_cast<const QObject *>(this), VXFilter::settingsNotification, filterIdentity(m_filter));
}

bool VXEffect::registerUndo(const QString &key, const QVariant &oldValue)
{
    if (!m_undoManager || foldsIntoGesture(this, key))
        return false;
    QPointer<VXEffect> self(this);
    m_undoManager->registerUndo(this, [self, key, oldValue] {
        if (self)
            self->setValue(key, oldValue);
    });
    return true;
}
