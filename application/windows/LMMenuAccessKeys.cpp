#include "application/windows/LMMenuAccessKeys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <algorithm>

namespace LMMenuAccessKeys {

namespace {

// The position of the character to mark: a free one starting a word, else any free letter or
// digit; -1 when every one is taken.
qsizetype freePosition(const QString &title, const QSet<QChar> &taken)
{
    qsizetype fallback = -1;
    for (qsizetype at = 0; at < title.size(); ++at) {
        const QChar character = title.at(at);
        // "&&" stands for a plain ampersand.
        if (character == QLatin1Char('&')) {
            ++at;
            continue;
        }
        if (!character.isLetterOrNumber() || taken.contains(character.toLower()))
            continue;
        const bool startsWord = at == 0 || !title.at(at - 1).isLetterOrNumber();
        if (startsWord)
            return at;
        if (fallback < 0)
            fallback = at;
    }
    return fallback;
}

// How many different letters and digits the title offers.
qsizetype choices(const QString &title)
{
    QSet<QChar> offered;
    for (const QChar character : title)
        if (character.isLetterOrNumber())
            offered.insert(character.toLower());
    return offered.size();
}

void assign(const QList<QAction *> &entries)
{
    QSet<QChar> taken;
    QList<QAction *> waiting;
    for (QAction *entry : entries) {
        const QString title = entry->text();
        if (const QChar key = keyOf(title); !key.isNull())
            taken.insert(key);
        else if (!entry->isSeparator() && !title.isEmpty())
            waiting << entry;
    }
    // Titles with few letters choose first, so that a long list runs out of keys as late as it can.
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const QAction *one, const QAction *other) { return choices(one->text()) < choices(other->text()); });
    for (QAction *entry : waiting) {
        const QString title = entry->text();
        const qsizetype at = freePosition(title, taken);
        if (at < 0)
            continue;
        taken.insert(title.at(at).toLower());
        entry->setText(QString(title).insert(at, QLatin1Char('&')));
    }
}

}  // namespace

QChar keyOf(const QString &title)
{
    for (qsizetype at = 0; at + 1 < title.size(); ++at) {
        if (title.at(at) != QLatin1Char('&'))
            continue;
        if (title.at(at + 1) != QLatin1Char('&'))
            return title.at(at + 1).toLower();
        ++at;
    }
    return {};
}

void assign(QWidget *barOrMenu)
{
    if (!barOrMenu)
        return;
    assign(barOrMenu->actions());
    for (QAction *entry : barOrMenu->actions()) {
        if (QMenu *menu = entry->menu())
            assign(menu);
    }
}

}  // namespace LMMenuAccessKeys
