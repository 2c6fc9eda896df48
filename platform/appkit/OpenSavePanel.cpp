#include "platform/appkit/OpenSavePanel.h"

#include "platform/appkit/Alert.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace platform::appkit {

using foundation::UserDefaults;

namespace {

// Package folders look like the documents they are; the set of extensions is the panel's.
class PackageIconProvider : public QFileIconProvider {
public:
    QStringList extensions;

    QIcon icon(const QFileInfo &info) const override
    {
        return isPackage(info) ? QFileIconProvider::icon(QAbstractFileIconProvider::File) : QFileIconProvider::icon(info);
    }
    QString type(const QFileInfo &info) const override
    {
        return isPackage(info) ? info.suffix() + QStringLiteral(" Document") : QFileIconProvider::type(info);
    }

private:
    bool isPackage(const QFileInfo &info) const
    {
        return info.isDir() && extensions.contains(info.suffix(), Qt::CaseInsensitive);
    }
};

}  // namespace

OpenSavePanel::OpenSavePanel(Kind kind, QWidget *parent)
    : QFileDialog(parent)
    , m_kind(kind)
{
    // Qt's own dialog everywhere, so that packages behave as documents whatever the desktop.
    setOption(DontUseNativeDialog);
    setAcceptMode(kind == Kind::Open ? AcceptOpen : AcceptSave);
    setFileMode(kind == Kind::Open ? ExistingFile : AnyFile);
    setDirectory(startingFolder());
    connect(this, &QDialog::accepted, this, [this] {
        const QList<QUrl> chosen = URLs();
        const QString folder = chosen.isEmpty() ? directory().absolutePath()
                                                : QFileInfo(chosen.first().toLocalFile()).absolutePath();
        UserDefaults::standard().setObject(folder, lastFolderKey);
    });
}

QString OpenSavePanel::startingFolder()
{
    const QString last = UserDefaults::standard().stringForKey(lastFolderKey);
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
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

void OpenSavePanel::setPackageExtensions(const QStringList &extensions)
{
    m_packageExtensions = extensions;
    static PackageIconProvider provider;  // outlives every panel, which keep a pointer to it
    provider.extensions = extensions;
    setIconProvider(&provider);
    for (auto *view : findChildren<QAbstractItemView *>()) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
}

bool OpenSavePanel::isPackage(const QString &path) const
{
    const QFileInfo info(path);
    return info.isDir() && m_packageExtensions.contains(info.suffix(), Qt::CaseInsensitive);
}

QList<QUrl> OpenSavePanel::URLs() const
{
    return m_chosenPackages.isEmpty() ? selectedUrls() : m_chosenPackages;
}

QUrl OpenSavePanel::URL() const
{
    const QList<QUrl> urls = URLs();
    return urls.isEmpty() ? QUrl() : urls.first();
}

void OpenSavePanel::accept()
{
    if (m_kind == Kind::Save && refusesSlashInName())
        return;
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && std::all_of(files.begin(), files.end(), [this](const QString &file) { return isPackage(file); })) {
        choosePackages(files);
        return;
    }
    QFileDialog::accept();
}

bool OpenSavePanel::refusesSlashInName()
{
    auto *field = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString typed = field ? field->text() : QString();
    if (!typed.contains(QLatin1Char('/')))
        return false;
    // A name typed with a folder that exists is a place to save in, as the panel has it.
    const QFileInfo place(QDir(directory()).absoluteFilePath(typed));
    if (QFileInfo(place.absolutePath()).isDir())
        return false;
    const std::unique_ptr<Alert> alert(slashInNameAlert(typed, QDir::toNativeSeparators(directory().absolutePath()), this));
    alert->runModal();
    return true;
}

Alert *OpenSavePanel::slashInNameAlert(const QString &typed, const QString &folder, QWidget *parent)
{
    const auto localized = [](const QString &key) {
        return foundation::Bundle::main().localizedString(key, key, QStringLiteral("Controls"));
    };
    auto *alert = new Alert(parent);
    alert->setMessageText(localized(QStringLiteral("The name “%1” cannot be used.")).arg(typed));
    alert->setInformativeText(
        localized(QStringLiteral("A name cannot hold “/”. Choose a name without it to save in the folder “%1”.")).arg(folder));
    alert->addButton(localized(QStringLiteral("OK")));
    return alert;
}

void OpenSavePanel::choosePackages(const QStringList &paths)
{
    m_chosenPackages.clear();
    for (const QString &path : paths)
        m_chosenPackages.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    QDialog::accept();
}

bool OpenSavePanel::eventFilter(QObject *watched, QEvent *event)
{
    // Qt's dialog enters a folder on a double click or Return; a package is chosen instead.
    QAbstractItemView *view = qobject_cast<QAbstractItemView *>(watched);
    if (!view && watched->parent())
        view = qobject_cast<QAbstractItemView *>(watched->parent());
    if (!view || m_packageExtensions.isEmpty())
        return QFileDialog::eventFilter(watched, event);
    QModelIndex index;
    if (event->type() == QEvent::MouseButtonDblClick && watched == view->viewport())
        index = view->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
    else if (event->type() == QEvent::KeyPress && watched == view) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            index = view->currentIndex();
    }
    const QString path = index.isValid() ? index.data(QFileSystemModel::FilePathRole).toString() : QString();
    if (!path.isEmpty() && isPackage(path)) {
        choosePackages({path});
        return true;
    }
    return QFileDialog::eventFilter(watched, event);
}

}  // namespace platform::appkit
