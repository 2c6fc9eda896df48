/*
 * Fills a pop-up button from a flat list of strings, where a trailing dash and a shared prefix
 * imply the groups. Grouping is judged on the localised title, a separator on the raw entry. The
 * open category is carried from entry to entry, so the order of the list matters.
 */
#include "library/interface/CategoryPopUpEntries.h"

#include "library/resources/VXLocalizeHelper.h"

#include "platform/controls/PopUpButton.h"

#include <QAction>
#include <QApplication>

namespace QVXExtension {

QAction *addEntryWithTitle(platform::controls::PopUpButton &popUp, const QString &title, const QString &category)
{
    if (category.isEmpty())
        return popUp.addItemWithTitle(title);
    QFont font = QApplication::font();
    font.setPointSizeF(QFont().pointSizeF());
    return popUp.addItemWithStyledTitle({{title + QLatin1Char(' '), font, std::nullopt},
                                         {category, font, QColor(Qt::lightGray)}});
}

void addEntries(platform::controls::PopUpButton &popUp, const QStringList &entries)
{
    QString category;
    for (const QString &entry : entries) {
        const QString title = VXLocalizeHelper::localizedString(entry);
        // A separator leaves the category open, so entries after it can still be indented under
        // it.
        if (entry == QLatin1String("-")) {
            popUp.addSeparatorItem();
        } else if (title.endsWith(QLatin1Char('-'))) {
            // "Blur-" opens the category "Blur"; a later "Blur Soft" is then added as "Soft" with
            // "Blur" beside it.
            category = title.chopped(1);
            QAction *header = addEntryWithTitle(popUp, category, QString());
            header->setProperty("isCategoryHeader", true);
        } else if (!category.isEmpty() && title.size() > category.size() && title.startsWith(category)) {
            QAction *item = addEntryWithTitle(popUp, title.mid(category.size()).trimmed(), category);
            platform::controls::PopUpButton::setIndentationLevel(item, 1);
        } else {
            addEntryWithTitle(popUp, title, QString());
            category.clear();
        }
    }
}

}  // namespace QVXExtension
