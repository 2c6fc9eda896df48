#pragma once

#include <QStringList>

// The nine holder categories, by index: a holder's image type names one, and the chooser and the
// settings panel show their words. The words are put into the person's language once, at launch.
namespace LMTemplateCategories {

const QStringList &names();
const QStringList &singularWords();
const QStringList &pluralWords();
void localize();

}  // namespace LMTemplateCategories
