#pragma once

#include <QString>

// Turns a time in seconds into "hh:mm:ss" + decimal symbol + milliseconds and reads such texts
// back (also "m:s", "s", and either decimal symbol). Subtitles and chapter marks read and write
// all their times through it.
class VXTimeValueTransformer {
public:
    // Localised: the decimal symbol follows the user's locale.
    VXTimeValueTransformer();

    bool localized() const { return m_localized; }
    // False chooses ","; true the locale's decimal separator.
    void setLocalized(bool localized);

    QString decimalSymbol() const { return m_decimalSymbol; }
    void setDecimalSymbol(const QString &symbol);
    QString alternateDecimalSymbol() const { return m_alternateDecimalSymbol; }

    static bool allowsReverseTransformation() { return true; }
    QString transformedValue(double seconds) const;
    double reverseTransformedValue(const QString &text) const;

    // Through a shared transformer with the default (localised) settings.
    static QString stringForTime(double seconds);
    static double timeForString(const QString &text);

private:
    bool m_localized = false;
    QString m_decimalSymbol;
    QString m_alternateDecimalSymbol;
};
