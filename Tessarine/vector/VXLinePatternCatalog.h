#pragma once

#include "Tessarine/vector/VXLinePattern.h"

#include <QList>
#include <QUrl>

#include <memory>

namespace platform::controls {
class PopUpButton;
}  // namespace platform::controls

namespace Tessarine {

// The dash patterns a host offers, in order: read once from the framework's
// "LinePatternCatalog.plist" (an array of pattern names), shown as previews in a pop-up button
// whose item tags are the patterns' indexes, and looked up by index or by name. Looking up a
// name that is not in the list appends its pattern; nothing else changes a catalogue, and no
// lock guards it.
class VXLinePatternCatalog {
public:
    using Pattern = std::shared_ptr<const VXLinePattern>;

    // One solid pattern with id 0.
    VXLinePatternCatalog();
    // The patterns of a property-list array of names, each with its position in the list as id;
    // an element that is not text is left out with a warning. A file that is not such an array
    // gives an empty catalogue.
    explicit VXLinePatternCatalog(const QUrl &fileURL);

    // Made on first use from the framework's resource, or with the one solid pattern when the
    // resource is missing.
    static VXLinePatternCatalog &sharedCatalog();

    const QList<Pattern> &patterns() const { return m_patterns; }
    void setPatterns(const QList<Pattern> &patterns) { m_patterns = patterns; }

    QList<QImage> patternImages() const;
    // One item per pattern: its preview as image, an empty title, its index as tag.
    void fillPopupButton(platform::controls::PopUpButton &button) const;
    // The pattern at the index for 1 <= id < count; the first pattern for any other id, and a
    // solid pattern when the catalogue is empty.
    Pattern patternById(qint64 id) const;
    // The pattern at the index that the name's id gives, when it is one of 1 to count - 1; else
    // the first pattern with the name's lengths, appended with the next index as id when the
    // catalogue has none.
    Pattern patternByName(const QString &name);

private:
    QList<Pattern> m_patterns;
};

// The shared catalogue.
VXLinePatternCatalog &kVXSharedLinePatternCatalog();

}  // namespace Tessarine
