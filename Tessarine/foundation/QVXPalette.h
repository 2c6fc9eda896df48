#pragma once

#include "platform/appkit/Appearance.h"
#include "platform/foundation/Color.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace platform::foundation {
class Timer;
}

namespace Tessarine {

// The interface colour scheme every palette-coloured control, view and layer draws with: light,
// dark or following the desktop, built around a primary accent (the desktop's or a custom one)
// and a secondary accent. Whenever the mode, an accent, the desktop's accent or the desktop's look
// changes, the palette rebuilds all its colours and then posts "QVXPalette.modeDidChange" with
// itself as the object, so observers always read the new colours. Its properties and colours can
// also be reached by name (QObject::property), and the accessors are virtual, so a subclass may
// change any of them. Main thread only.
class QVXPalette : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 mode READ modeValue WRITE setModeValue)
    Q_PROPERTY(platform::foundation::Color customAccent READ customAccent WRITE setCustomAccent)
    Q_PROPERTY(platform::foundation::Color customSecondaryAccent READ customSecondaryAccent WRITE setCustomSecondaryAccent)
    Q_PROPERTY(bool useCustomAccent READ useCustomAccent WRITE setUseCustomAccent)
    Q_PROPERTY(bool useCustomSecondaryAccent READ useCustomSecondaryAccent WRITE setUseCustomSecondaryAccent)
    Q_PROPERTY(QByteArray customAccentData READ customAccentData WRITE setCustomAccentData NOTIFY customAccentDataChanged)
    Q_PROPERTY(QByteArray customSecondaryAccentData READ customSecondaryAccentData WRITE setCustomSecondaryAccentData
                   NOTIFY customSecondaryAccentDataChanged)
    Q_PROPERTY(bool isDarkMode READ isDarkMode)
    Q_PROPERTY(bool isSystemMode READ isSystemMode)
    Q_PROPERTY(platform::foundation::Color shadow READ shadow)
    Q_PROPERTY(platform::foundation::Color highlight READ highlight)
    Q_PROPERTY(platform::foundation::Color findHighlight READ findHighlight)
    Q_PROPERTY(platform::foundation::Color windowFrameText READ windowFrameText)
    Q_PROPERTY(platform::foundation::Color windowBackground READ windowBackground)
    Q_PROPERTY(platform::foundation::Color selectedControlText READ selectedControlText)
    Q_PROPERTY(platform::foundation::Color disabledControlText READ disabledControlText)
    Q_PROPERTY(platform::foundation::Color controlText READ controlText)
    Q_PROPERTY(platform::foundation::Color controlBackground READ controlBackground)
    Q_PROPERTY(platform::foundation::Color control READ control)
    Q_PROPERTY(platform::foundation::Color grid READ grid)
    Q_PROPERTY(platform::foundation::Color disabledContentBackground READ disabledContentBackground)
    Q_PROPERTY(platform::foundation::Color textBackground READ textBackground)
    Q_PROPERTY(platform::foundation::Color text READ text)
    Q_PROPERTY(platform::foundation::Color label READ label)
    Q_PROPERTY(platform::foundation::Color secondaryLabel READ secondaryLabel)
    Q_PROPERTY(platform::foundation::Color tertiaryLabel READ tertiaryLabel)
    Q_PROPERTY(platform::foundation::Color quaternaryLabel READ quaternaryLabel)
    Q_PROPERTY(platform::foundation::Color disabledControlUI READ disabledControlUI)
    Q_PROPERTY(platform::foundation::Color alternateSelectedControl READ alternateSelectedControl)
    Q_PROPERTY(platform::foundation::Color selectedControl READ selectedControl)
    Q_PROPERTY(platform::foundation::Color selectedControlActive READ selectedControlActive)
    Q_PROPERTY(platform::foundation::Color controlAccent READ controlAccent)
    Q_PROPERTY(platform::foundation::Color selectedContentBackground READ selectedContentBackground)
    Q_PROPERTY(platform::foundation::Color secondaryUIAccent READ secondaryUIAccent)
    Q_PROPERTY(platform::foundation::Color selectedSecondaryUIAccent READ selectedSecondaryUIAccent)
    Q_PROPERTY(platform::foundation::Color uiGrid READ uiGrid)
    Q_PROPERTY(platform::foundation::Color controlUIStroke READ controlUIStroke)
    Q_PROPERTY(platform::foundation::Color uiLabel READ uiLabel)
    Q_PROPERTY(platform::foundation::Color secondaryUILabel READ secondaryUILabel)
    Q_PROPERTY(platform::foundation::Color tertiaryUILabel READ tertiaryUILabel)
    Q_PROPERTY(platform::foundation::Color quaternaryUILabel READ quaternaryUILabel)
    Q_PROPERTY(platform::foundation::Color tintedWindowBackground READ tintedWindowBackground)
    Q_PROPERTY(platform::foundation::Color shadedBackground READ shadedBackground)
    Q_PROPERTY(platform::foundation::Color primaryAccentBase READ primaryAccentBase)
    Q_PROPERTY(platform::foundation::Color secondaryAccentBase READ secondaryAccentBase)
    Q_PROPERTY(platform::foundation::Color unemphasizedSelectedContentBackground READ unemphasizedSelectedContentBackground)

public:
    // The raw value is kept as given: any value other than 1 (dark) and 2 (system) reads as light.
    enum class Mode : qint64 { light = 0, dark = 1, system = 2 };
    // Only 0, 1 and 2 make a mode.
    static std::optional<Mode> modeFromRawValue(qint64 raw);

    // A fixed accent replaces the desktop's; with no secondary accent a golden one is used.
    QVXPalette(std::optional<platform::foundation::Color> accent, std::optional<platform::foundation::Color> secondary);
    ~QVXPalette() override;

    // The palette of the whole program, made by makeSharedPalette() on first use.
    static QVXPalette &shared();
    // Replaces the shared palette (the old one is destroyed).
    static void setShared(std::unique_ptr<QVXPalette> palette);
    // A palette kept in the user defaults: registers the five "Palette…" defaults and binds the
    // accents, their switches and the mode to "values.<key>" of the shared defaults controller,
    // so that every later change of those defaults reaches the palette.
    static std::unique_ptr<QVXPalette> makeSharedPalette();

    static QString modeDidChangeNotification() { return QStringLiteral("QVXPalette.modeDidChange"); }

    // The keys of the shared palette's defaults.
    static QString modeKey() { return QStringLiteral("PaletteMode"); }
    static QString customAccentKey() { return QStringLiteral("PaletteCustomAccent"); }
    static QString customAccentColorKey() { return QStringLiteral("PaletteCustomAccentColor"); }
    static QString customSecondaryAccentKey() { return QStringLiteral("PaletteCustomSecondaryAccent"); }
    static QString customSecondaryAccentColorKey() { return QStringLiteral("PaletteCustomSecondaryAccentColor"); }

    // The current colours by name, rebuilt as a whole by updateColors().
    virtual QHash<QString, platform::foundation::Color> colorByName() const { return m_colorByName; }
    virtual void setColorByName(const QHash<QString, platform::foundation::Color> &colors) { m_colorByName = colors; }
    // The colour of the name; a name without one is logged and gives light grey.
    Q_INVOKABLE virtual platform::foundation::Color color(const QString &name) const;

    // Rebuilds the colours, tells observers of the accent properties and posts the change.
    virtual void accentDidChange();

    // The look matching the palette.
    virtual platform::appkit::Appearance::Kind appearance() const;
    // Setting the mode, also to the same value, rebuilds the colours and posts the change.
    virtual Mode mode() const { return m_mode; }
    virtual void setMode(Mode mode);
    qint64 modeValue() const { return static_cast<qint64>(mode()); }
    void setModeValue(qint64 raw) { setMode(static_cast<Mode>(raw)); }
    // Dark mode, or system mode while the desktop is dark.
    virtual bool isDarkMode() const;
    // Whether the palette's darkness is the desktop's.
    virtual bool isSystemMode() const;

    // The user's own accents and whether they are used; every setter rebuilds and posts.
    virtual platform::foundation::Color customAccent() const { return m_customAccent; }
    virtual void setCustomAccent(const platform::foundation::Color &color);
    virtual platform::foundation::Color customSecondaryAccent() const { return m_customSecondaryAccent; }
    virtual void setCustomSecondaryAccent(const platform::foundation::Color &color);
    virtual bool useCustomAccent() const { return m_useCustomAccent; }
    virtual void setUseCustomAccent(bool use);
    virtual bool useCustomSecondaryAccent() const { return m_useCustomSecondaryAccent; }
    virtual void setUseCustomSecondaryAccent(bool use);
    // The custom accents in their stored form; data that holds no colour gives light grey.
    QByteArray customAccentData() const;
    void setCustomAccentData(const QByteArray &data);
    QByteArray customSecondaryAccentData() const;
    void setCustomSecondaryAccentData(const QByteArray &data);

    // Whether the desktop is dark.
    static bool systemIsDark();

    // Replaces colorByName: the derived colours from the accents, then the base colours from
    // the desktop's catalogue while the palette's darkness is the desktop's, else from
    // PaletteColorTables. Posts nothing.
    void updateColors();
    // The desktop's accent changed: rebuilds and posts unless a custom or fixed accent is used.
    void systemAccentDidChange();
    // The desktop's look changed: drops a pending retry and waits for the look to differ from
    // the one the colours were made for (see updateOnAppearanceChange).
    void systemThemeDidChange();
    // While the look is still the one the colours were made for, tries again after 1.0 s, at
    // most ten times in the palette's life; then rebuilds and posts.
    void updateOnAppearanceChange();

    // Retries spent waiting for the look to change; never reset.
    int testCount() const { return m_testCount; }
    bool hasPendingAppearanceRetry() const;

    // The colour getters, by name.
    virtual platform::foundation::Color shadow() const { return color(QStringLiteral("shadow")); }
    virtual platform::foundation::Color highlight() const { return color(QStringLiteral("highlight")); }
    virtual platform::foundation::Color findHighlight() const { return color(QStringLiteral("findHighlight")); }
    virtual platform::foundation::Color windowFrameText() const { return color(QStringLiteral("windowFrameText")); }
    virtual platform::foundation::Color windowBackground() const { return color(QStringLiteral("windowBackground")); }
    virtual platform::foundation::Color selectedControlText() const { return color(QStringLiteral("selectedControlText")); }
    virtual platform::foundation::Color disabledControlText() const { return color(QStringLiteral("disabledControlText")); }
    virtual platform::foundation::Color controlText() const { return color(QStringLiteral("controlText")); }
    virtual platform::foundation::Color controlBackground() const { return color(QStringLiteral("controlBackground")); }
    virtual platform::foundation::Color control() const { return color(QStringLiteral("control")); }
    virtual platform::foundation::Color grid() const { return color(QStringLiteral("grid")); }
    virtual platform::foundation::Color disabledContentBackground() const { return color(QStringLiteral("disabledContentBackground")); }
    virtual platform::foundation::Color textBackground() const { return color(QStringLiteral("textBackground")); }
    virtual platform::foundation::Color text() const { return color(QStringLiteral("text")); }
    virtual platform::foundation::Color label() const { return color(QStringLiteral("label")); }
    virtual platform::foundation::Color secondaryLabel() const { return color(QStringLiteral("secondaryLabel")); }
    virtual platform::foundation::Color tertiaryLabel() const { return color(QStringLiteral("tertiaryLabel")); }
    virtual platform::foundation::Color quaternaryLabel() const { return color(QStringLiteral("quaternaryLabel")); }
    virtual platform::foundation::Color disabledControlUI() const { return color(QStringLiteral("disabledControlUI")); }
    virtual platform::foundation::Color alternateSelectedControl() const { return color(QStringLiteral("alternateSelectedControl")); }
    virtual platform::foundation::Color selectedControl() const { return color(QStringLiteral("selectedControl")); }
    virtual platform::foundation::Color selectedControlActive() const { return color(QStringLiteral("selectedControlActive")); }
    virtual platform::foundation::Color controlAccent() const { return color(QStringLiteral("controlAccent")); }
    virtual platform::foundation::Color selectedContentBackground() const { return color(QStringLiteral("selectedContentBackground")); }
    virtual platform::foundation::Color secondaryUIAccent() const { return color(QStringLiteral("secondaryUIAccent")); }
    virtual platform::foundation::Color selectedSecondaryUIAccent() const { return color(QStringLiteral("selectedSecondaryUIAccent")); }
    virtual platform::foundation::Color uiGrid() const { return color(QStringLiteral("uiGrid")); }
    virtual platform::foundation::Color controlUIStroke() const { return color(QStringLiteral("controlUIStroke")); }
    virtual platform::foundation::Color uiLabel() const { return color(QStringLiteral("uiLabel")); }
    virtual platform::foundation::Color secondaryUILabel() const { return color(QStringLiteral("secondaryUILabel")); }
    virtual platform::foundation::Color tertiaryUILabel() const { return color(QStringLiteral("tertiaryUILabel")); }
    virtual platform::foundation::Color quaternaryUILabel() const { return color(QStringLiteral("quaternaryUILabel")); }
    virtual platform::foundation::Color tintedWindowBackground() const { return color(QStringLiteral("tintedWindowBackground")); }
    virtual platform::foundation::Color shadedBackground() const { return color(QStringLiteral("shadedBackground")); }
    virtual platform::foundation::Color primaryAccentBase() const { return color(QStringLiteral("primaryAccentBase")); }
    virtual platform::foundation::Color secondaryAccentBase() const { return color(QStringLiteral("secondaryAccentBase")); }
    virtual platform::foundation::Color unemphasizedSelectedContentBackground() const { return color(QStringLiteral("unemphasizedSelectedContentBackground")); }

signals:
    // Sent after every accent change, in this order.
    void accentChanged();
    void customAccentDataChanged();
    void secondaryAccentChanged();
    void customSecondaryAccentDataChanged();

private:
    void postModeDidChange();

    QHash<QString, platform::foundation::Color> m_colorByName;
    std::optional<platform::foundation::Color> m_accent;
    platform::foundation::Color m_secondaryAccent;
    platform::foundation::Color m_customAccent;
    platform::foundation::Color m_customSecondaryAccent;
    bool m_useCustomAccent = false;
    bool m_useCustomSecondaryAccent = false;
    Mode m_mode = Mode::system;
    platform::appkit::Appearance::Kind m_lastAppAppearance;
    int m_testCount = 0;
    std::shared_ptr<platform::foundation::Timer> m_appearanceTimer;
    std::vector<int> m_bindings;  // in the shared defaults controller
};

}  // namespace Tessarine
