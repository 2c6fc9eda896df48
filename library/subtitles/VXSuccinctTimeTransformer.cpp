/*
 * Writes and reads short time texts, leaving the splitting and parsing to TimeText. The
 * constructor goes through setLocalized(), which derives both decimal symbols together, so
 * transformedValue() and reverseTransformedValue() work from the same pair.
 */
#include "library/subtitles/VXSuccinctTimeTransformer.h"

#include "library/subtitles/TimeText.h"

VXSuccinctTimeTransformer::VXSuccinctTimeTransformer()
{
    setLocalized(true);
}

void VXSuccinctTimeTransformer::setLocalized(bool localized)
{
    m_localized = localized;
    m_decimalSymbol = localized ? TimeText::localeDecimalSymbol() : QStringLiteral(",");
    m_alternateDecimalSymbol = TimeText::alternateSymbolFor(m_decimalSymbol);
}

QString VXSuccinctTimeTransformer::transformedValue(double seconds) const
{
    const TimeText::ClockFields fields = TimeText::split(seconds);
    const QString milliseconds = m_decimalSymbol + QString::asprintf("%03d", fields.milliseconds);
    // Under a minute the seconds are not padded, so 5.25 gives "5", the symbol and "250"; from a
    // minute up, both fields take two digits.
    if (fields.hours < 1 && fields.minutes < 1)
        return QString::number(fields.seconds) + milliseconds;
    const QString minutesAndSeconds =
        QString::asprintf("%02d:%02d", fields.minutes, fields.seconds) + milliseconds;
    if (fields.hours >= 1)
        return QString::asprintf("%02d:", fields.hours) + minutesAndSeconds;
    return minutesAndSeconds;
}

double VXSuccinctTimeTransformer::reverseTransformedValue(const QString &text) const
{
    return TimeText::read(text, m_decimalSymbol, m_alternateDecimalSymbol);
}
