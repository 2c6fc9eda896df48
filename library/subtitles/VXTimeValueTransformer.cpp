/*
 * Converts between seconds and full clock texts, with TimeText doing the splitting and parsing.
 * Each instance holds its own pair of decimal symbols, while the static functions use one shared,
 * constant instance.
 */
#include "library/subtitles/VXTimeValueTransformer.h"

#include "library/subtitles/TimeText.h"

VXTimeValueTransformer::VXTimeValueTransformer()
{
    setLocalized(true);
}

void VXTimeValueTransformer::setLocalized(bool localized)
{
    m_localized = localized;
    setDecimalSymbol(localized ? TimeText::localeDecimalSymbol() : QStringLiteral(","));
}

// Both symbols change here together, so the reader's alternate matches the writer's symbol. The
// localized flag is left alone, and a later setLocalized() replaces a symbol set here.
void VXTimeValueTransformer::setDecimalSymbol(const QString &symbol)
{
    m_decimalSymbol = symbol;
    m_alternateDecimalSymbol = TimeText::alternateSymbolFor(symbol);
}

QString VXTimeValueTransformer::transformedValue(double seconds) const
{
    const TimeText::ClockFields fields = TimeText::split(seconds);
    return QString::asprintf("%02d:%02d:%02d", fields.hours, fields.minutes, fields.seconds)
        + m_decimalSymbol + QString::asprintf("%03d", fields.milliseconds);
}

double VXTimeValueTransformer::reverseTransformedValue(const QString &text) const
{
    return TimeText::read(text, m_decimalSymbol, m_alternateDecimalSymbol);
}

namespace {

const VXTimeValueTransformer &sharedTransformer()
{
    // Built on first use, so the locale's symbol is read once and later locale changes do not
    // reach it.
    static const VXTimeValueTransformer transformer;
    return transformer;
}

}  // namespace

QString VXTimeValueTransformer::stringForTime(double seconds)
{
    return sharedTransformer().transformedValue(seconds);
}

double VXTimeValueTransformer::timeForString(const QString &text)
{
    return sharedTransformer().reverseTransformedValue(text);
}
