#include "Tessarine/foundation/QVXPalette.h"

#include "Tessarine/foundation/ColorAdjustments.h"
#include "Tessarine/foundation/PaletteColorTables.h"

#include "platform/appkit/SystemColors.h"
#include "platform/foundation/DefaultsController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"

using platform::appkit::Appearance;
using platform::appkit::SystemColors;
using platform::foundation::Color;
using platform::foundation::DefaultsController;
using platform::foundation::Log;
using platform::foundation::NotificationCenter;
using platform::foundation::NotificationObject;
using platform::foundation::Timer;
using platform::foundation::UserDefaults;

namespace Tessarine {

namespace {

constexpr int maximumAppearanceRetries = 10;
constexpr double appearanceRetryInterval = 1.0;

Color goldenSecondaryAccent()
{
    return calibratedHSB(0.1638888889, 0.75, 0.75, 1.0);
}

Color lightGray()
{
    return SystemColors::named(QStringLiteral("lightGrayColor"), Appearance::Kind::light);
}

Appearance::Kind kindOf(bool dark)
{
    return dark ? Appearance::Kind::dark : Appearance::Kind::light;
}

std::unique_ptr<QVXPalette> &sharedStorage()
{
    static std::unique_ptr<QVXPalette> palette = QVXPalette::makeSharedPalette();
    return palette;
}

}  // namespace

std::optional<QVXPalette::Mode> QVXPalette::modeFromRawValue(qint64 raw)
{
    if (raw < 0 || raw > 2)
        return std::nullopt;
    return static_cast<Mode>(raw);
}

QVXPalette::QVXPalette(std::optional<Color> accent, std::optional<Color> secondary)
    : m_accent(std::move(accent)),
      m_secondaryAccent(secondary.value_or(goldenSecondaryAccent())),
      m_customAccent(SystemColors::named(QStringLiteral("selectedMenuItemColor"), Appearance::shared().kind())),
      m_customSecondaryAccent(goldenSecondaryAccent()),
      m_lastAppAppearance(Appearance::shared().kind())
{
    // The desktop's look change stands for the theme notification, its highlight colour change
    // for the accent ones.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(Appearance::accentDidChangeNotification(), &Appearance::shared(),
                       [this](const auto &) { systemAccentDidChange(); }, this);
    center.addObserver(Appearance::didChangeNotification(), &Appearance::shared(),
                       [this](const auto &) { systemThemeDidChange(); }, this);
    updateColors();
}

QVXPalette::~QVXPalette()
{
    if (m_appearanceTimer)
        m_appearanceTimer->invalidate();
    for (int binding : m_bindings)
        DefaultsController::shared().unbind(binding);
}

QVXPalette &QVXPalette::shared()
{
    return *sharedStorage();
}

void QVXPalette::setShared(std::unique_ptr<QVXPalette> palette)
{
    sharedStorage() = std::move(palette);
}

std::unique_ptr<QVXPalette> QVXPalette::makeSharedPalette()
{
    auto palette = std::make_unique<QVXPalette>(std::nullopt, std::nullopt);
    UserDefaults::standard().registerDefaults({
        {customAccentColorKey(), data(SystemColors::named(QStringLiteral("systemGreenColor"), Appearance::Kind::light))},
        {customAccentKey(), false},
        {customSecondaryAccentColorKey(), data(calibratedHSB(0.6166666666666667, 0.75, 0.75, 1.0))},
        {customSecondaryAccentKey(), false},
        {modeKey(), 2},
    });
    // Each binding applies the stored value at once, so each rebuilds and posts.
    DefaultsController &controller = DefaultsController::shared();
    QVXPalette *target = palette.get();
    const auto keyPath = [](const QString &key) { return QStringLiteral("values.") + key; };
    target->m_bindings = {
        controller.bind(keyPath(customAccentColorKey()),
                        [target](const QVariant &value) { target->setCustomAccentData(value.toByteArray()); }),
        controller.bind(keyPath(customAccentKey()),
                        [target](const QVariant &value) { target->setUseCustomAccent(value.toBool()); }),
        controller.bind(keyPath(customSecondaryAccentColorKey()),
                        [target](const QVariant &value) { target->setCustomSecondaryAccentData(value.toByteArray()); }),
        controller.bind(keyPath(customSecondaryAccentKey()),
                        [target](const QVariant &value) { target->setUseCustomSecondaryAccent(value.toBool()); }),
        controller.bind(keyPath(modeKey()),
                        [target](const QVariant &value) { target->setModeValue(value.toLongLong()); }),
    };
    return palette;
}

Color QVXPalette::color(const QString &name) const
{
    const QHash<QString, Color> colors = colorByName();
    const auto found = colors.constFind(name);
    if (found != colors.constEnd())
        return *found;
    Log::warning(QStringLiteral("Color with name '") + name + QStringLiteral("' not found!"));
    return lightGray();
}

void QVXPalette::postModeDidChange()
{
    NotificationCenter::defaultCenter().post(modeDidChangeNotification(), NotificationObject(this));
}

void QVXPalette::accentDidChange()
{
    updateColors();
    emit accentChanged();
    emit customAccentDataChanged();
    emit secondaryAccentChanged();
    emit customSecondaryAccentDataChanged();
    postModeDidChange();
}

Appearance::Kind QVXPalette::appearance() const
{
    return kindOf(isDarkMode());
}

void QVXPalette::setMode(Mode mode)
{
    m_mode = mode;
    updateColors();
    postModeDidChange();
}

bool QVXPalette::isDarkMode() const
{
    const Mode current = mode();
    return current == Mode::dark || (current == Mode::system && systemIsDark());
}

bool QVXPalette::isSystemMode() const
{
    return isDarkMode() == systemIsDark();
}

void QVXPalette::setCustomAccent(const Color &color)
{
    m_customAccent = color;
    accentDidChange();
}

void QVXPalette::setCustomSecondaryAccent(const Color &color)
{
    m_customSecondaryAccent = color;
    accentDidChange();
}

void QVXPalette::setUseCustomAccent(bool use)
{
    m_useCustomAccent = use;
    accentDidChange();
}

void QVXPalette::setUseCustomSecondaryAccent(bool use)
{
    m_useCustomSecondaryAccent = use;
    accentDidChange();
}

QByteArray QVXPalette::customAccentData() const
{
    return data(customAccent());
}

void QVXPalette::setCustomAccentData(const QByteArray &stored)
{
    setCustomAccent(Tessarine::color(stored));
}

QByteArray QVXPalette::customSecondaryAccentData() const
{
    return data(customSecondaryAccent());
}

void QVXPalette::setCustomSecondaryAccentData(const QByteArray &stored)
{
    setCustomSecondaryAccent(Tessarine::color(stored));
}

bool QVXPalette::systemIsDark()
{
    return Appearance::shared().isDark();
}

void QVXPalette::updateColors()
{
    const bool dark = isDarkMode();
    const bool systemDark = systemIsDark();
    const Appearance::Kind kind = kindOf(dark);

    Color accent;
    if (useCustomAccent())
        accent = customAccent();
    else if (m_accent)
        accent = *m_accent;
    else {
        accent = SystemColors::catalogue(QStringLiteral("controlAccentColor"), kindOf(systemDark));
        if (!accent.isValid())
            accent = SystemColors::named(QStringLiteral("selectedMenuItemColor"), kind);
    }
    const Color controlAccent = dark ? adjust(accent, 0, -0.25, 0.25) : adjust(accent, 0, 0, 0);
    const Color secondary = useCustomSecondaryAccent() ? customSecondaryAccent() : m_secondaryAccent;
    const Color secondaryUI = adjust(secondary, 0, -0.75, -0.05);
    const auto dimmed = [dark](const Color &color, double level) { return dim(color, level, dark); };
    const Color translucentBlack = Color::calibratedWhite(0, 1);

    Color tinted;
    if (!dark)
        tinted = adjust(secondary, 0, -0.96, 0.99);
    else if (systemDark)
        tinted = SystemColors::named(QStringLiteral("windowBackgroundColor"), kind);
    else
        tinted = adjust(secondary, 0, -0.8, -0.8);

    QHash<QString, Color> colors = {
        {QStringLiteral("disabledControlUI"), dark ? dimmed(secondaryUI, -0.3) : dimmed(secondaryUI, 0.1)},
        {QStringLiteral("alternateSelectedControl"), SystemColors::named(QStringLiteral("controlBackgroundColor"), kind)},
        {QStringLiteral("selectedControl"), controlAccent},
        {QStringLiteral("selectedControlActive"), dimmed(controlAccent, 0.4)},
        {QStringLiteral("controlAccent"), controlAccent},
        {QStringLiteral("selectedContentBackground"), controlAccent},
        {QStringLiteral("secondaryUIAccent"), secondaryUI},
        {QStringLiteral("selectedSecondaryUIAccent"), dimmed(secondaryUI, -0.4)},
        {QStringLiteral("uiGrid"), dimmed(secondaryUI, -0.45)},
        {QStringLiteral("controlUIStroke"), dark ? translucentBlack.withAlpha(0.3) : dimmed(secondaryUI, -0.45)},
        {QStringLiteral("uiLabel"), secondaryUI},
        {QStringLiteral("secondaryUILabel"), secondaryUI.withAlpha(0.65)},
        {QStringLiteral("tertiaryUILabel"), secondaryUI.withAlpha(0.3)},
        {QStringLiteral("quaternaryUILabel"), secondaryUI.withAlpha(0.1)},
        {QStringLiteral("tintedWindowBackground"), tinted},
        {QStringLiteral("shadedBackground"), translucentBlack.withAlpha(dark ? 0.2 : 0.05)},
        {QStringLiteral("primaryAccentBase"), accent},
        {QStringLiteral("secondaryAccentBase"), secondary},
    };

    const QHash<QString, Color> &table = dark ? PaletteColorTables::dark() : PaletteColorTables::light();
    for (const QString &name : PaletteColorTables::baseNames()) {
        Color value;
        if (dark == systemDark)
            value = SystemColors::catalogue(name + QStringLiteral("Color"), kind);
        if (!value.isValid())
            value = table.value(name);
        if (!value.isValid()) {
            Log::warning(QStringLiteral("Color '") + name + QStringLiteral("' missing!"));
            value = lightGray();
        }
        colors.insert(name, value);
    }
    setColorByName(colors);
}

void QVXPalette::systemAccentDidChange()
{
    if (useCustomAccent() || m_accent)
        return;
    updateColors();
    postModeDidChange();
}

void QVXPalette::systemThemeDidChange()
{
    if (m_appearanceTimer)
        m_appearanceTimer->invalidate();
    updateOnAppearanceChange();
}

void QVXPalette::updateOnAppearanceChange()
{
    const Appearance::Kind current = Appearance::shared().kind();
    if (current == m_lastAppAppearance && m_testCount < maximumAppearanceRetries) {
        ++m_testCount;
        m_appearanceTimer = Timer::schedule(appearanceRetryInterval, false,
                                            [this](Timer &) { updateOnAppearanceChange(); }, this);
        return;
    }
    m_appearanceTimer.reset();
    m_lastAppAppearance = current;
    updateColors();
    postModeDidChange();
}

bool QVXPalette::hasPendingAppearanceRetry() const
{
    return m_appearanceTimer && m_appearanceTimer->isValid();
}

}  // namespace Tessarine
