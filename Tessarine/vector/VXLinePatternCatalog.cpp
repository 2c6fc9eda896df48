/*
 * Keeps an ordered list of line patterns, loads it from a property list, and finds patterns by
 * index or by name. Both lookups treat an id as a position in the list and do not look at the
 * pattern's own id. Loading and appending therefore give each new pattern the current list size as
 * its id. The pop-up button's tags are the same positions, so a chosen tag can go straight to
 * patternById().
 */
#include "Tessarine/vector/VXLinePatternCatalog.h"

#include "Tessarine/foundation/ClassBundle.h"
#include "platform/controls/PopUpButton.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

namespace Tessarine {

VXLinePatternCatalog::VXLinePatternCatalog() : m_patterns{std::make_shared<const VXLinePattern>(0, QList<double>())} {}

VXLinePatternCatalog::VXLinePatternCatalog(const QUrl &fileURL)
{
    const auto list = platform::foundation::PropertyList::readFile(fileURL.toLocalFile());
    // Returning here leaves the list empty, a state for which patternById() makes a solid pattern
    // itself.
    if (!list || list->typeId() != QMetaType::QVariantList)
        return;
    for (const QVariant &element : list->toList()) {
        if (element.typeId() != QMetaType::QString) {
            platform::foundation::Log::warning(QStringLiteral("Line pattern that is no name left out of ")
                                               + fileURL.toLocalFile());
            continue;
        }
        // The id comes from the list size and not from the element's position in the file, so a
        // skipped element leaves no gap in the ids.
        m_patterns.append(std::make_shared<const VXLinePattern>(m_patterns.size(), element.toString()));
    }
}

VXLinePatternCatalog &VXLinePatternCatalog::sharedCatalog()
{
    return kVXSharedLinePatternCatalog();
}

VXLinePatternCatalog &kVXSharedLinePatternCatalog()
{
    // The static is initialised once, on the first call. Callers share this one object, so a
    // pattern appended through patternByName() is seen by the others.
    static VXLinePatternCatalog catalog = [] {
        const auto path = bundleForClass<VXLinePatternCatalog>().pathForResource(QStringLiteral("LinePatternCatalog"),
                                                                                 QStringLiteral("plist"));
        return path ? VXLinePatternCatalog(QUrl::fromLocalFile(*path)) : VXLinePatternCatalog();
    }();
    return catalog;
}

QList<QImage> VXLinePatternCatalog::patternImages() const
{
    QList<QImage> images;
    for (const Pattern &pattern : m_patterns)
        images.append(pattern->image());
    return images;
}

void VXLinePatternCatalog::fillPopupButton(platform::controls::PopUpButton &button) const
{
    button.removeAllItems();
    const QList<QImage> images = patternImages();
    for (qsizetype i = 0; i < images.size(); ++i) {
        QAction *item = button.addItemWithTitle(QString(), i);
        item->setIcon(QIcon(QPixmap::fromImage(images[i])));
    }
}

// The shared pointer keeps the returned pattern alive even if setPatterns() later replaces the
// list.
VXLinePatternCatalog::Pattern VXLinePatternCatalog::patternById(qint64 id) const
{
    if (m_patterns.isEmpty())
        return std::make_shared<const VXLinePattern>(0, QList<double>());
    if (id >= 1 && id < m_patterns.size())
        return m_patterns[id];
    return m_patterns.first();
}

VXLinePatternCatalog::Pattern VXLinePatternCatalog::patternByName(const QString &name)
{
    const qsizetype open = name.indexOf(QLatin1Char('('));
    // A name without "(" is tried as an id in full, so "3" can stand for the pattern at index 3.
    const QString idText = open < 0 ? name : name.left(open);
    bool isInteger = false;
    const qint64 id = idText.toLongLong(&isInteger);
    // toLongLong also accepts blanks around the digits; an id is digits with an optional sign only.
    const bool plainDigits = !idText.isEmpty() && idText.trimmed() == idText;
    // A usable id wins over the lengths: with 5 patterns, "3(2;0.5)" gives index 3 whatever its
    // lengths are, while "9(2;0.5)" goes on to the comparison of lengths. So does id 0.
    if (isInteger && plainDigits && id >= 1 && id < m_patterns.size())
        return m_patterns[id];
    // The candidate takes the present size as its id, which is the index it gets if it is appended
    // below; with 5 patterns that is 5. When a pattern with equal lengths exists, the candidate is
    // dropped.
    const auto candidate = std::make_shared<const VXLinePattern>(m_patterns.size(), VXLinePattern::patternFromName(name));
    for (const Pattern &pattern : m_patterns) {
        if (pattern->matches(*candidate))
            return pattern;
    }
    m_patterns.append(candidate);
    return candidate;
}

}  // namespace Tessarine
