#pragma once

#include <QString>

#include <optional>

// Run-time overrides of shown names: the frame catalogue stores the names the user gave its
// materials here, and names are shown through localizedString(). Process-wide, never saved.
class VXLocalizeHelper {
public:
    // Stores the text under the key; none removes the key's entry. A null key does nothing.
    static void setLocalizedString(const std::optional<QString> &text, const QString &key);
    // The localised form of the key's override, or of the key itself when it has none.
    static QString localizedString(const QString &key);
};
