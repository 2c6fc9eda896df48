#include "library/effects/VXEffect.h"

#include "library/compositing/PrivateTemporaryFile.h"
#include "library/effects/VXEffectSettingsPanel.h"
#include "library/filters/HueAndColorStrings.h"
#include "library/filters/VXFilter.h"
#include "library/foundation/GestureUndoRegistration.h"
#include "library/resources/GradientStrings.h"
#include "library/resources/LocalizedText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/ImageAccumulator.h"
#include "platform/imaging/ImageFile.h"
#include "platform/imaging/QColorBridge.h"

#include <QMetaMethod>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <atomic>
#include <cmath>

using platform::foundation::Log;
using platform::foundation::NotificationCenter;
using platform::foundation::PropertyList;
using platform::imaging::Filter;
using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;

namespace {

const QString nameKey = QStringLiteral("name");
const QString enabledKey = QStringLiteral("isEnabled");
const QString resourceKey = QStringLiteral("resource");
const QString inputImageKey = QStringLiteral("inputImage");
const QString gradientKey = QStringLiteral("inputGradient");
const QStringList colourKeys = {QStringLiteral("inputColor"), QStringLiteral("inputTargetColor")};
const QString effectSettingsTable = QStringLiteral("EffectSettings");
// Inputs measured in pixels, held to VXFilter::maximumLength whatever the filter declares.
const QStringList lengthKeys = {QStringLiteral("inputRadius"), QStringLiteral("inputDistance")};

std::atomic<bool> accumulatorOn{false};

const void *filterIdentity(const std::shared_ptr<Filter> &filter)
{
    return static_cast<const void *>(filter.get());
}

bool isGradient(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<platform::foundation::GradientStops>();
}

// The picture a custom image reference names: only a file the program copied into its private
// temporary folder is read, since references also arrive from documents. None when unreadable.
QVariant customPicture(const QString &reference)
{
    const std::optional<QString> path = PrivateTemporaryFile::pathFor(reference);
    const QImage bitmap = path ? platform::imaging::ImageFile::decode(*path) : QImage();
    if (bitmap.isNull())
        return {};
    return QVariant::fromValue(Image::fromBitmap(bitmap));
}

bool isNumberOrBoolean(const QVariant &value)
{
    return PropertyList::isNumber(value) || value.typeId() == QMetaType::Bool;
}

// The value an input takes from settings, or none when it does not fit the input's declared
// type or default: stored documents and the clipboard are outside input, and a filter must not
// get a text where it computes with a number. Numbers must be finite and are held to the
// input's limits. An input that declares neither type nor default takes any value.
std::optional<QVariant> fittingInputValue(const QVariantMap &attributes, const QVariant &value)
{
    if (!value.isValid())
        return value;
    const QString type = attributes.value(attribute::Type).toString();
    const QVariant fallback = attributes.value(attribute::Default);
    const QMetaType colourType = QMetaType::fromType<platform::foundation::Color>();
    const bool colourInput = type == attribute::TypeColour || fallback.metaType() == colourType;
    bool fits = true;
    bool numeric = false;
    if (type == attribute::TypeImage)
        fits = value.metaType() == QMetaType::fromType<Image>();
    else if (colourInput && value.typeId() == QMetaType::QColor)
        // A colour Qt hands over (a colour dialog) joins the filter as our own colour value.
        return QVariant::fromValue(platform::imaging::colorFromQColor(value.value<QColor>()));
    else if (colourInput)
        fits = value.metaType() == colourType;
    else if (type == attribute::TypeTransform)
        fits = value.typeId() == QMetaType::QTransform;
    else if (type == attribute::TypeRectangle)
        fits = value.typeId() == QMetaType::QRectF || value.typeId() == QMetaType::QVector4D;
    else if (type == attribute::TypeScalar || type == attribute::TypeDistance || type == attribute::TypeAngle
             || isNumberOrBoolean(fallback))
        numeric = true;
    else if (attributes.contains(attribute::Choices))
        fits = value.typeId() == QMetaType::QString;
    else if (fallback.isValid())
        fits = value.metaType() == fallback.metaType();
    if (!numeric)
        return fits ? std::optional<QVariant>(value) : std::nullopt;
    if (!isNumberOrBoolean(value) || !std::isfinite(value.toDouble()))
        return std::nullopt;
    if (value.typeId() == QMetaType::Bool)
        return value;
    double number = value.toDouble();
    if (const QVariant minimum = attributes.value(attribute::Minimum); PropertyList::isNumber(minimum))
        number = std::max(number, minimum.toDouble());
    if (const QVariant maximum = attributes.value(attribute::Maximum); PropertyList::isNumber(maximum))
        number = std::min(number, maximum.toDouble());
    return number == value.toDouble() ? value : QVariant(number);
}


// The label of the settings row that edits the input, as the person sees it in the panel; the
// input's own name when no row edits it.
QString rowLabelOf(const QVariantMap &settingsUI, const QString &input)
{
    for (auto row = settingsUI.constBegin(); row != settingsUI.constEnd(); ++row) {
        if (row.value().toMap().value(QStringLiteral("inputName")).toString() == input)
            return row.key();
    }
    return input;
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
    // The inputs the settings panel edits: rows of a known control type with an input name.
    for (const QString &row : std::as_const(m_settingsKeys)) {
        const QVariantMap rowDescription = m_settingsUIDict.value(row).toMap();
        const int type = rowDescription.value(QStringLiteral("type"), 0).toInt();
        const QString input = rowDescription.value(QStringLiteral("inputName")).toString();
        if (type >= 0 && type <= 5 && !input.isEmpty() && !m_boundSettings.contains(input))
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
    if (m_settingsView && !m_settingsView->parent())
        delete m_settingsView.data();
    NotificationCenter::defaultCenter().removeObserver(static_cast<const QObject *>(this));
    QVXExtension::gestureEndedFor(this);
    if (m_undoManager)
        m_undoManager->removeAllActionsWithTarget(static_cast<QObject *>(this));
    m_successor = nullptr;
}

QVariantMap VXEffect::settings() const
{
    QVariantMap stored = m_settings;
    for (const QString &key : colourKeys) {
        const QVariant value = stored.value(key);
        if (value.metaType() == QMetaType::fromType<platform::foundation::Color>())
            stored.insert(key, QVXExtension::stringRepresentation(value.value<platform::foundation::Color>()));
        else if (value.typeId() == QMetaType::QColor)
            stored.insert(key,
                          QVXExtension::stringRepresentation(platform::imaging::colorFromQColor(value.value<QColor>())));
    }
    const QVariant gradient = stored.value(gradientKey);
    if (isGradient(gradient))
        stored.insert(gradientKey,
                      QVXExtension::stringRepresentation(gradient.value<platform::foundation::GradientStops>()));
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
    // The switch and the list of pictures a document holds: of another kind, each is ignored
    // with a line, as the inputs are.
    const QVariant resources = m_settings.take(resourceKey);
    if (resources.isValid() && resources.typeId() != QMetaType::QVariantMap)
        Log::warning(QStringLiteral("Effect '%1' ignores %2 for '%3'").arg(m_name, PropertyList::description(resources), resourceKey));
    m_imageResources = resources.toMap();
    if (m_settings.contains(enabledKey)) {
        const QVariant enabled = m_settings.take(enabledKey);
        if (isNumberOrBoolean(enabled))
            setEnabled(enabled.toBool());
        else
            Log::warning(QStringLiteral("Effect '%1' ignores %2 for '%3'").arg(m_name, PropertyList::description(enabled), enabledKey));
    }
    for (const QString &key : colourKeys) {
        const QVariant value = m_settings.value(key);
        if (value.typeId() != QMetaType::QString)
            continue;
        if (const auto colour = QVXExtension::colorWithString(value.toString()))
            m_settings.insert(key, QVariant::fromValue(*colour));
        else
            m_settings.remove(key);
    }
    const QVariant gradient = m_settings.value(gradientKey);
    if (gradient.typeId() == QMetaType::QString) {
        const platform::foundation::GradientStops stops = QVXExtension::gradientWithString(gradient.toString());
        if (stops.isEmpty())
            m_settings.remove(gradientKey);
        else
            m_settings.insert(gradientKey, QVariant::fromValue(stops));
    }
    m_filter->setDefaults();
    m_relativeLengths.clear();
    const double length = referenceLength();
    for (auto entry = m_settings.cbegin(); entry != m_settings.cend(); ++entry)
        setFilterInput(entry.key(), entry.value(), length);
    applyScaledLengths();
    if (m_successor && m_enabled)
        m_successor->setInputImage(outputImage());
    // Only a settings panel that is shown reads the filter back after new settings.
    if (isSignalConnected(QMetaMethod::fromSignal(&VXEffect::settingsRefreshed)))
        updateSettings();
    observeFilterSettings(true);
}

Image VXEffect::inputImage() const
{
    if (!isSettableKey(inputImageKey))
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
    if (!m_relative.isEmpty())
        applyRelativeInputs(referenceLength());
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
    if (image.isNull() || !isSettableKey(inputImageKey))
        return;
    m_filter->setValue(inputImageKey, QVariant::fromValue(image));
    forwardToSuccessor();
}

void VXEffect::setGlobalSettings(const QVariantMap &globals)
{
    m_effectProportion = globals.value(QStringLiteral("portion")).toDouble();
    const double lengthScale = globals.value(QStringLiteral("lengthScale"), 1.0).toDouble();
    if (std::isfinite(lengthScale) && lengthScale > 0 && lengthScale != m_lengthScale) {
        m_lengthScale = lengthScale;
        applyScaledLengths();
    }
    for (auto global = m_globals.cbegin(); global != m_globals.cend(); ++global) {
        if (globals.contains(global.key()))
            setFilterInput(global.value().toString(), globals.value(global.key()), 0);
    }
    if (m_successor)
        m_successor->setGlobalSettings(globals);
}

void VXEffect::removeImageInput()
{
    if (isSettableKey(inputImageKey))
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
        // Registered while undoing, the step is the redo, which switches the effect back to how it is now.
        const bool switchedOn = m_undoManager->isUndoing() ? m_enabled : enabled;
        const QString verb = QVXExtension::localizedForTable(switchedOn ? QStringLiteral("Enable") : QStringLiteral("Disable"),
                                                             effectSettingsTable);
        m_undoManager->setActionName(QStringLiteral("%1 %2").arg(verb, QVXExtension::localized(m_displayName)));
    }
    m_enabled = enabled;
    forwardToSuccessor();
    emit enabledChanged(enabled);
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
        m_undoManager->setActionName(QStringLiteral("%1 %2").arg(QVXExtension::localized(m_displayName),
                                                                 QVXExtension::localizedForTable(rowLabelOf(m_settingsUIDict, key),
                                                                                                 effectSettingsTable)));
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
    return isSettableKey(key) ? m_filter->value(key) : QVariant();
}

std::shared_ptr<Filter> VXEffect::filterForInputSize(const QSizeF &size)
{
    applyRelativeInputs(m_effectProportion > 0 ? m_effectProportion : std::min(size.width(), size.height()));
    return m_filter;
}

void VXEffect::updateFilter()
{
    if (m_successor && m_enabled)
        m_successor->setInputImage(outputImage());
}

void VXEffect::updateSettings()
{
    // A relative or scaled input is divided by the factor it was last applied with; a relative
    // one is read back only when it was applied with one: applied without, the filter holds 0 or
    // its default, which must not overwrite the stored fraction.
    for (const QString &key : std::as_const(m_boundSettings)) {
        if (!isSettableKey(key))
            continue;
        const bool relative = m_relative.contains(key);
        const double factor = m_relativeLengths.value(key);
        if (relative && factor <= 0)
            continue;
        // A picture is no setting: an image input keeps the reference of the user's picture.
        QVariant value = isImageInput(key) ? m_imageResources.value(key) : m_filter->value(key);
        if (factor > 0 && PropertyList::isNumber(value))
            value = value.toDouble() / factor;
        if (value.isValid())
            m_settings.insert(key, value);
        else
            m_settings.remove(key);
    }
    emit settingsRefreshed();
}

QString VXEffect::description() const
{
    return QStringLiteral("Effect: %1 (%2)\nSettings: %3").arg(m_displayName, m_name, PropertyList::description(m_settings));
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

void VXEffect::applyScaledLengths()
{
    for (const QString &key : lengthKeys) {
        if (m_relative.contains(key) || !isSettableKey(key))
            continue;
        // A length the settings leave out is the filter's own default, scaled as well; drawn
        // point for point it stays the filter's to set.
        QVariant value = m_settings.value(key);
        if (!PropertyList::isNumber(value)) {
            if (m_lengthScale == 1 && !m_relativeLengths.contains(key))
                continue;
            value = m_filter->attributesForKey(key).value(attribute::Default);
        }
        if (PropertyList::isNumber(value))
            setFilterInput(key, value, 0);
    }
}

void VXEffect::applyRelativeInputs(double length)
{
    for (const QString &key : std::as_const(m_relative)) {
        if (m_settings.contains(key))
            setFilterInput(key, m_settings.value(key), length);
    }
}

// A disabled effect hands its input on unchanged.
void VXEffect::forwardToSuccessor()
{
    if (!m_successor)
        return;
    if (m_enabled)
        m_successor->setInputImage(outputImage());
    else
        m_successor->setInputImage(inputImage());
}

// The filter's inputs, and the state a filter declares beside them to be set by name.
bool VXEffect::isSettableKey(const QString &key) const
{
    return m_filter->inputKeys().contains(key) || m_filter->attributes().contains(key);
}

bool VXEffect::isImageInput(const QString &key) const
{
    return m_filter->attributesForKey(key).value(attribute::Type) == attribute::TypeImage;
}

// Keys that are not inputs of the filter (such as "name") stay in the settings only, and so do
// values of the wrong kind: stored documents reach nothing but a filter's inputs, with values
// the inputs can take.
void VXEffect::setFilterInput(const QString &key, const QVariant &value, double length)
{
    if (!isSettableKey(key))
        return;
    const bool relative = m_relative.contains(key) && PropertyList::isNumber(value);
    // A length in pixels is one of the picture as the canvas shows it: drawn at more pixels per
    // point, as an export is, it grows with the picture, so that both show the same.
    const bool scaled = !m_relative.contains(key) && lengthKeys.contains(key) && PropertyList::isNumber(value);
    const double factor = relative ? length : m_lengthScale;
    QVariant given = relative || scaled ? QVariant(value.toDouble() * factor) : value;
    // A custom image arrives as the reference of its private copy; the filter takes the picture.
    // A text that names no readable copy stays a text, which the image input ignores.
    if (isImageInput(key) && value.typeId() == QMetaType::QString) {
        if (const QVariant picture = customPicture(value.toString()); picture.isValid())
            given = picture;
    }
    // A radius or distance from a document could ask for a render that never ends.
    if (lengthKeys.contains(key) && PropertyList::isNumber(given) && std::isfinite(given.toDouble()))
        given = VXFilter::boundedLength(given.toDouble());
    const auto fitting = fittingInputValue(m_filter->attributesForKey(key), given);
    if (!fitting) {
        Log::warning(QStringLiteral("Effect '%1' ignores %2 for the input '%3' of filter '%4'")
                         .arg(m_name, PropertyList::description(value), key, m_filter->name()));
        return;
    }
    m_filter->setValue(key, *fitting);
    if (relative || scaled)
        m_relativeLengths.insert(key, factor);
    else
        m_relativeLengths.remove(key);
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
    return m_undoManager && QVXExtension::registerMouseAwareUndoWithTarget(*m_undoManager, this, oldValue, key, false);
}

void VXEffect::setImageResource(const QString &key, const QVariant &reference)
{
    if (reference.isValid())
        m_imageResources.insert(key, reference);
    else
        m_imageResources.remove(key);
}

VXEffectSettingsPanel *VXEffect::settingsView()
{
    if (!m_settingsView)
        m_settingsView = new VXEffectSettingsPanel(*this);
    return m_settingsView;
}
