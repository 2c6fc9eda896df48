#pragma once

#include <QString>
#include <QUrl>

namespace Tessarine {

// A help book is a folder of HTML pages in the program's bundle; an anchor opens the book's
// "index.html" at "#anchor" in the desktop's browser.
class VXHelpBook {
public:
    // The page address for the anchor; empty when the bundle has no such book.
    static QUrl anchorUrl(const QString &book, const QString &anchor);
    // Answers whether the desktop took the address.
    static bool openAnchor(const QString &book, const QString &anchor);
};

}  // namespace Tessarine
