#pragma once

#include <QString>

// Writes the shortest readable form of a time for display ("5.250", "01:02.500",
// "01:01:02.500") and reads the same texts, and full clock texts, back.
class VXSuccinctTimeTransformer {
public:
    // Localised: the decimal symbol follows the user's locale.
    VXSuccinctTimeTransformer();

    bool localized() const { return m_localized; }
    // False chooses ","; true the locale's decimal separator.
    void setLocalized(bool localized);

    QString decimalSymbol() const { return m_decimalSymbol; }
    QString alternateDecimalSymbol() const { return m_alternateDecimalSymbol; }

    static bool allowsReverseTransformation() { return true; }
    QString transformedValue(double seconds) const;
    double reverseTransformedValue(const QString &text) const;

private:
    bool m_localized = false;
    QString m_decimalSymbol;
    QString m_alternateDecimalSymbol;
};
