#pragma once

#include <QStringList>

// The nine holder categories, by index: a holder's image type names one, and the chooser and the
// settings panel show their words, put into the person's language once, on first use.
namespace LMTemplateCategories {

// The indices, the numbers descriptions store as a holder's image type.
enum Category : int { any, background, object, group, individual, emotional, action, detail, overview };

const QStringList &names();
const QStringList &singularWords();
const QStringList &pluralWords();
// Looks the words up now (at launch).
void localize();

}  // namespace LMTemplateCategories
