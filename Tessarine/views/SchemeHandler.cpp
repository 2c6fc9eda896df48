#include "Tessarine/views/SchemeHandler.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace Tessarine {

bool hasSchemeHandler(const QString &scheme)
{
    // Only plain scheme names reach the query.
    static const QRegularExpression schemeName(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*$"));
    if (!schemeName.match(scheme).hasMatch())
        return false;
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return false;
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace Tessarine
