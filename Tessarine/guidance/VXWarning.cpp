/*
 * Keeps the state of one warning: texts that fall back to translations of its name, a colour
 * interpolated from its level, and a hidden flag that both callers and the auto-hide rule can
 * change. A level assignment runs that rule and then posts a notification with the warning as
 * object, which is how an indicator knows when to redraw. The help book and the gradient are
 * shared by all warnings.
 */
#include "Tessarine/guidance/VXWarning.h"

#include "Tessarine/colour/GradientDrawing.h"
#include "Tessarine/foundation/LocalizedText.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/QColorBridge.h"


namespace Tessarine {

using platform::foundation::Color;

namespace {

// The bundle is read once, at the first access, even if that access is a write. A nullopt stored
// later therefore stays and does not bring the bundle's name back.
std::optional<QString> &helpBookStore()
{
    static std::optional<QString> book = [] {
        const QVariant value = platform::foundation::Bundle::main().objectForInfoDictionaryKey(
            QStringLiteral("CFBundleHelpBookName"));
        // QVariant::toString() would also turn a number into text, so the type is checked first.
        return value.typeId() == QMetaType::QString ? std::optional(value.toString()) : std::nullopt;
    }();
    return book;
}

}  // namespace

std::optional<QString> VXWarning::warningHelpBook()
{
    return helpBookStore();
}

void VXWarning::setWarningHelpBook(const std::optional<QString> &book)
{
    helpBookStore() = book;
}

const platform::foundation::GradientStops &VXWarning::warningLevelGradient()
{
    static const platform::foundation::GradientStops gradient = GradientDrawing::evenlySpaced({
        Color::sRGB(0, 206 / 255.0, 4 / 255.0, 1),
        Color::sRGB(254 / 255.0, 1, 10 / 255.0, 1),
        Color::sRGB(1, 180 / 255.0, 0, 1),
        Color::sRGB(1, 90 / 255.0, 0, 1),
        Color::sRGB(1, 0, 0, 1),
    });
    return gradient;
}

QColor VXWarning::colorOfLevel(double level)
{
    return platform::imaging::toQColor(GradientDrawing::interpolatedColor(warningLevelGradient(), level));
}

VXWarning::VXWarning(const QString &name, double level, QObject *parent)
    : QObject(parent), m_name(name), m_level(level)
{
    // Both tests read the name and level set by the initialisers. During construction the virtual
    // autohidable() is this class's version, so an override first counts in setLevel().
    if (autohide() && autohidable()) {
        m_autohidden = true;
        m_hidden = true;
    }
}

QString VXWarning::title() const
{
    return m_title ? *m_title : localized(m_name);
}

QString VXWarning::details() const
{
    return m_details ? *m_details : localized(m_name + QStringLiteral("-Details"));
}

QString VXWarning::fixName() const
{
    return m_customFixName ? *m_customFixName : localized<VXWarning>(QStringLiteral("Fix"));
}

void VXWarning::setHidden(bool hidden)
{
    // Without the automatic mark, a later rise of the level does not show the warning again.
    if (!m_hidden && hidden)
        m_autohidden = false;
    const bool changed = m_hidden != hidden;
    m_hidden = hidden;
    if (changed)
        post();
}

bool VXWarning::autohide() const
{
    return platform::foundation::UserDefaults::standard().boolForKey(defaultsKey());
}

void VXWarning::setAutohide(bool autohide)
{
    platform::foundation::UserDefaults::standard().setBool(autohide, defaultsKey());
}

// With the default on, level 0.5 hides a shown warning and marks it; a following 0.66 is no longer
// below seriousLevel, so it reappears. A change of the hidden state posts twice, once for itself
// and once for the level.
void VXWarning::setLevel(double level)
{
    m_level = level;
    if (m_hidden) {
        if (m_autohidden && !autohidable()) {
            m_hidden = false;
            post();
            m_autohidden = false;
        }
    } else if (autohide() && autohidable()) {
        m_autohidden = true;
        m_hidden = true;
        post();
    }
    post();
    emit levelChanged(level);
}

void VXWarning::post()
{
    platform::foundation::NotificationCenter::defaultCenter().post(levelDidChangeNotification(), this);
}

}  // namespace Tessarine
