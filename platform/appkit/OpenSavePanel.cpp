#include "platform/appkit/OpenSavePanel.h"

namespace platform::appkit {

OpenSavePanel::OpenSavePanel(Kind kind, QWidget *parent)
    : QFileDialog(parent)
    , m_kind(kind)
{
    setAcceptMode(kind == Kind::Open ? AcceptOpen : AcceptSave);
    setFileMode(kind == Kind::Open ? ExistingFile : AnyFile);
}

void OpenSavePanel::setAllowedFileTypes(const QStringList &extensions)
{
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    setNameFilter(patterns.isEmpty() ? QString() : patterns.join(QLatin1Char(' ')));
    // A saved file gets the first allowed extension when the user typed none.
    if (m_kind == Kind::Save && !extensions.isEmpty())
        setDefaultSuffix(extensions.first());
}

void OpenSavePanel::setAllowsMultipleSelection(bool allows)
{
    if (m_kind == Kind::Open && fileMode() != Directory)
        setFileMode(allows ? ExistingFiles : ExistingFile);
}

void OpenSavePanel::setCanChooseDirectories(bool can)
{
    if (m_kind == Kind::Open)
        setFileMode(can ? Directory : ExistingFile);
}

QUrl OpenSavePanel::URL() const
{
    const QList<QUrl> urls = selectedUrls();
    return urls.isEmpty() ? QUrl() : urls.first();
}

}  // namespace platform::appkit
