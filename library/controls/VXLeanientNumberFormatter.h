#pragma once

#include "platform/controls/NumberFormatter.h"

// The number formatter interface files name for fields that check each keystroke: a partial
// text is judged exactly as the platform's number formatter judges it.
class VXLeanientNumberFormatter : public platform::controls::NumberFormatter {
    Q_OBJECT
public:
    explicit VXLeanientNumberFormatter(QObject *parent = nullptr) : NumberFormatter(parent) {}
};
