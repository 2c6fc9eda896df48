#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Values read from a theme description, each checked for its kind. A package may come from
// anywhere, so a value of another kind, or a number that is not finite, counts as missing and
// is reported with a warning line; nothing read here can make the theme index out of range.
namespace LMDescriptionValues {

// Why the description cannot stand for a theme: "Placeholders" that is no list of dictionaries
// or "CanvasSetting" that is no dictionary. Opening it as a theme would drop its holders, and the
// next save would delete their images. None when the description can be shown.
std::optional<QString> problemWith(const QVariantMap &description);

// A boolean; none when missing or of another kind.
std::optional<bool> flag(const QVariantMap &description, const QString &key);
// A finite number (integer or real); none when missing, of another kind or not finite.
std::optional<double> number(const QVariantMap &description, const QString &key);
// A dictionary; none when missing or of another kind.
std::optional<QVariantMap> dictionary(const QVariantMap &description, const QString &key);
// A text; none when missing or of another kind.
std::optional<QString> text(const QVariantMap &description, const QString &key);
// The dictionaries of a list; entries of another kind are left out with a warning.
QList<QVariantMap> dictionaries(const QVariantMap &description, const QString &key);
// The texts of a list; entries of another kind are left out with a warning.
QStringList texts(const QVariantMap &description, const QString &key);

// A default holder as stored: the index of a holder of the list, or a description of its own.
// Neither when missing, of another kind, or an index outside 0 ..< holderCount.
struct DefaultHolder {
    std::optional<int> index;
    std::optional<QVariantMap> description;
};
DefaultHolder defaultHolder(const QVariantMap &description, const QString &key, int holderCount);

}  // namespace LMDescriptionValues
