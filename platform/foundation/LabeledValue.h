#pragma once

#include <QString>

namespace platform::foundation {

// A contact detail with the label the card gave it: a standard label key ("Mobile", "Home")
// that the reader of the card translates, or the user's own text; empty without a label.
template <typename Value>
struct LabeledValue {
    QString label;
    Value value;

    bool operator==(const LabeledValue &) const = default;
};

}  // namespace platform::foundation
