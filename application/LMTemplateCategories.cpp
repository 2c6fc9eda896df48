#include "application/LMTemplateCategories.h"

#include "library/resources/LocalizedText.h"

namespace {

QStringList &nameList()
{
    static QStringList words = {QStringLiteral("Any"),        QStringLiteral("Background"), QStringLiteral("Object"),
                                QStringLiteral("Group"),      QStringLiteral("Individual"), QStringLiteral("Emotional"),
                                QStringLiteral("Action"),     QStringLiteral("Detail"),     QStringLiteral("Overview")};
    return words;
}

QStringList &singularList()
{
    static QStringList words = {QStringLiteral("Free"),       QStringLiteral("Background"), QStringLiteral("Object"),
                                QStringLiteral("Group"),      QStringLiteral("Individual"), QStringLiteral("Emotional"),
                                QStringLiteral("Action"),     QStringLiteral("Detail"),     QStringLiteral("Overview")};
    return words;
}

QStringList &pluralList()
{
    static QStringList words = {QStringLiteral("Free"),        QStringLiteral("Background"), QStringLiteral("Objects"),
                                QStringLiteral("Groups"),      QStringLiteral("Individuals"), QStringLiteral("Emotionals"),
                                QStringLiteral("Actions"),     QStringLiteral("Details"),     QStringLiteral("Overviews")};
    return words;
}

void localize(QStringList &words)
{
    for (QString &word : words)
        word = QVXExtension::localized(word);
}

}  // namespace

namespace LMTemplateCategories {

const QStringList &names()
{
    return nameList();
}

const QStringList &singularWords()
{
    return singularList();
}

const QStringList &pluralWords()
{
    return pluralList();
}

void localize()
{
    ::localize(nameList());
    ::localize(singularList());
    ::localize(pluralList());
}

}  // namespace LMTemplateCategories
