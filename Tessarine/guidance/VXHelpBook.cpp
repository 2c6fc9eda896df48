/*
 * Turns a book name and an anchor into a local file address inside the main bundle; a missing book
 * gives an empty address, which openAnchor() answers with false without asking the desktop.
 */
#include "Tessarine/guidance/VXHelpBook.h"

#include "platform/foundation/Bundle.h"

#include <QDesktopServices>
#include <QDir>

namespace Tessarine {

QUrl VXHelpBook::anchorUrl(const QString &book, const QString &anchor)
{
    const auto folder = platform::foundation::Bundle::main().pathForResource(book);
    if (!folder)
        return {};
    QUrl url = QUrl::fromLocalFile(QDir(*folder).filePath(QStringLiteral("index.html")));
    url.setFragment(anchor);
    return url;
}

bool VXHelpBook::openAnchor(const QString &book, const QString &anchor)
{
    const QUrl url = anchorUrl(book, anchor);
    return !url.isEmpty() && QDesktopServices::openUrl(url);
}

}  // namespace Tessarine
