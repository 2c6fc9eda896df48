/*
 * Supplies the localised category words as three parallel lists: the names, the words for one
 * holder and the words for several. Each list is built on its first request and then stays as it
 * is, so a language change during the run does not reach it. Callers share the lists by reference.
 */
#include "application/package/LMTemplateCategories.h"

#include "library/resources/LocalizedText.h"

namespace {

// The words as the person reads them, looked up once, on first use.
QStringList localizedWords(const QStringList &keys)
{
    QStringList words;
    for (const QString &key : keys)
        words.append(QVXExtension::localized(key));
    return words;
}

}  // namespace

namespace LMTemplateCategories {

const QStringList &names()
{
    // The order must follow the Category enum, here and in the two lists below: index 2 is object
    // and gives "Object", "Object" and "Objects".
    static const QStringList words = localizedWords(
        {QStringLiteral("Any"),        QStringLiteral("Background"), QStringLiteral("Object"),
         QStringLiteral("Group"),      QStringLiteral("Individual"), QStringLiteral("Emotional"),
         QStringLiteral("Action"),     QStringLiteral("Detail"),     QStringLiteral("Overview")});
    return words;
}

const QStringList &singularWords()
{
    // Differs from names() only at index 0, where "Free" stands in place of "Any".
    static const QStringList words = localizedWords(
        {QStringLiteral("Free"),       QStringLiteral("Background"), QStringLiteral("Object"),
         QStringLiteral("Group"),      QStringLiteral("Individual"), QStringLiteral("Emotional"),
         QStringLiteral("Action"),     QStringLiteral("Detail"),     QStringLiteral("Overview")});
    return words;
}

const QStringList &pluralWords()
{
    // A count of free holders reads as photos ("2 Photos"), the word "Free" being the category's.
    static const QStringList words = localizedWords(
        {QStringLiteral("Photos"),      QStringLiteral("Background"), QStringLiteral("Objects"),
         QStringLiteral("Groups"),      QStringLiteral("Individuals"), QStringLiteral("Emotionals"),
         QStringLiteral("Actions"),     QStringLiteral("Details"),     QStringLiteral("Overviews")});
    return words;
}

void localize()
{
    // The results are dropped on purpose; the calls matter because they fill the static lists.
    names();
    singularWords();
    pluralWords();
}

}  // namespace LMTemplateCategories
