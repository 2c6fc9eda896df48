#pragma once

#include "platform/controls/Formatter.h"

// The number form of the settings panel's fields ("#,##0.#####" in the person's locale): the
// value times the multiplier is shown, so a percentage field holds 0.25 and shows 25. An empty
// text, like one that is no finite number, is refused: no value, so the field keeps its own.
class LMNumberFormatter : public platform::controls::Formatter {
    Q_OBJECT
    Q_PROPERTY(double multiplier READ multiplier WRITE setMultiplier)

public:
    static void registerClassOnce();
    // "#,##0.#####": grouped, up to five decimals (or the given number), no trailing zeros.
    static QString decimalText(double number, int decimals = 5);

    explicit LMNumberFormatter(QObject *parent = nullptr) : Formatter(parent) {}

    double multiplier() const { return m_multiplier; }
    void setMultiplier(double multiplier) { m_multiplier = multiplier == 0 ? 1 : multiplier; }
    // The decimals shown; a field whose steps are tenths shows no more than one.
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals) { m_decimals = decimals; }

    QString stringForObjectValue(const QVariant &value) const override;
    bool getObjectValue(QVariant &value, const QString &string, QString *errorDescription) const override;

private:
    double m_multiplier = 1;
    int m_decimals = 5;
};
