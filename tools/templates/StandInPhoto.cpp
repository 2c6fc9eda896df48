#include "StandInPhoto.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace {

struct Mood {
    QColor skyTop, skyLow, sun, farHill, nearHill;
};

const std::array<Mood, 4> moods{{
    {QColor(52, 104, 180), QColor(190, 220, 240), QColor(255, 244, 200), QColor(96, 130, 110), QColor(52, 96, 48)},
    {QColor(40, 30, 90), QColor(250, 150, 90), QColor(255, 210, 120), QColor(120, 70, 90), QColor(50, 30, 50)},
    {QColor(120, 160, 200), QColor(230, 230, 220), QColor(255, 255, 240), QColor(150, 150, 160), QColor(90, 110, 90)},
    {QColor(20, 60, 110), QColor(120, 200, 210), QColor(255, 250, 220), QColor(60, 120, 100), QColor(180, 160, 110)},
}};

QPainterPath hill(double width, double height, double base, double amplitude, double phase)
{
    QPainterPath path(QPointF(0, height));
    for (int x = 0; x <= 64; ++x) {
        const double u = x / 64.0;
        path.lineTo(u * width, height * (base - amplitude * std::sin(u * 5.5 + phase) * (0.6 + 0.4 * std::cos(u * 2.3))));
    }
    path.lineTo(width, height);
    path.closeSubpath();
    return path;
}

}  // namespace

QImage standInPhoto(int number, int width, int height)
{
    const Mood &mood = moods[static_cast<size_t>(number) % moods.size()];
    QImage photo(width, height, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height * 0.7);
    sky.setColorAt(0, mood.skyTop);
    sky.setColorAt(1, mood.skyLow);
    painter.fillRect(photo.rect(), sky);
    const QPointF sun(width * (0.25 + 0.17 * (number % 4)), height * 0.3);
    QRadialGradient glow(sun, height * 0.25);
    glow.setColorAt(0, mood.sun);
    glow.setColorAt(0.25, mood.sun);
    glow.setColorAt(1, Qt::transparent);
    painter.fillRect(photo.rect(), glow);
    painter.fillPath(hill(width, height, 0.62, 0.08, number), mood.farHill);
    QLinearGradient lake(0, height * 0.72, 0, height);
    lake.setColorAt(0, mood.skyLow.darker(115));
    lake.setColorAt(1, mood.skyTop.darker(130));
    painter.fillRect(QRectF(0, height * 0.74, width, height * 0.26), lake);
    painter.fillPath(hill(width, height, 0.86, 0.1, number * 1.7 + 2), mood.nearHill);
    return photo;
}
