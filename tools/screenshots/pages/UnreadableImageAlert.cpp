// The alert a person gets for a dropped or chosen file that holds no readable picture, with the
// reason; its width leaves the title whole in a title bar.
#include "application/package/LMImageFileCheck.h"

#include "platform/appkit/Alert.h"

#include <QFile>
#include <QTemporaryDir>

QWidget *unreadableImageAlert()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Beach 2024.jpg"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("Shopping: milk, bread\n");
    file.close();
    auto *alert = new platform::appkit::Alert;
    alert->setMessageText(QStringLiteral("The file \"Beach 2024.jpg\" cannot be read."));
    alert->setInformativeText(LMImageFileCheck::problem(path).value_or(QString()));
    alert->addButton(QStringLiteral("OK"));
    alert->adjustSize();
    return alert;
}
