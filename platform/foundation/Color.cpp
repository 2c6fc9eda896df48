#include "platform/foundation/Color.h"

namespace platform::foundation {

Color::Color(Space space, double red, double green, double blue, double alpha)
    : m_valid(true), m_space(space), m_red(red), m_green(green), m_blue(blue), m_alpha(alpha)
{
}

Color Color::calibratedRGB(double red, double green, double blue, double alpha)
{
    return Color(Space::calibratedRGB, red, green, blue, alpha);
}

Color Color::deviceRGB(double red, double green, double blue, double alpha)
{
    return Color(Space::deviceRGB, red, green, blue, alpha);
}

Color Color::sRGB(double red, double green, double blue, double alpha)
{
    return Color(Space::sRGB, red, green, blue, alpha);
}

Color Color::calibratedWhite(double white, double alpha)
{
    return Color(Space::calibratedWhite, white, white, white, alpha);
}

Color Color::pattern(const QVariant &image)
{
    Color color(Space::pattern, 0, 0, 0, 0);
    color.m_pattern = image;
    return color;
}

Color Color::converted(Space space) const
{
    if (!m_valid || space == m_space)
        return *this;
    if (space == Space::calibratedWhite || space == Space::pattern || m_space == Space::pattern)
        return Color();
    return Color(space, m_red, m_green, m_blue, m_alpha);
}

Color Color::withAlpha(double alpha) const
{
    if (!m_valid)
        return *this;
    if (m_space == Space::pattern)
        return *this;
    Color color = *this;
    color.m_alpha = alpha;
    return color;
}

QString Color::description() const
{
    if (!m_valid)
        return QStringLiteral("no colour");
    const char *spaceName = "";
    switch (m_space) {
    case Space::calibratedRGB: spaceName = "calibrated RGB"; break;
    case Space::deviceRGB: spaceName = "device RGB"; break;
    case Space::sRGB: spaceName = "sRGB"; break;
    case Space::pattern: return QStringLiteral("pattern");
    case Space::calibratedWhite:
        return QStringLiteral("calibrated white %1 alpha %2").arg(m_red, 0, 'g', 17).arg(m_alpha, 0, 'g', 17);
    }
    return QStringLiteral("%1 %2 %3 %4 alpha %5")
        .arg(QLatin1String(spaceName))
        .arg(m_red, 0, 'g', 17)
        .arg(m_green, 0, 'g', 17)
        .arg(m_blue, 0, 'g', 17)
        .arg(m_alpha, 0, 'g', 17);
}

}  // namespace platform::foundation
