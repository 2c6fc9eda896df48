#pragma once

#include <QFileDialog>
#include <QList>
#include <QStringList>
#include <QUrl>

namespace platform::appkit {

class Alert;

// The open and save panels: a file dialog set up the way the program asks for files. Allowed
// types are file name extensions without the dot; an empty list allows every file. A panel
// starts in the folder the last panel was confirmed in, else in the person's home folder.
// Folders whose extension is one of the package extensions are documents: they show as files
// and are chosen, not entered, by a double click, Return or the Open button.
class OpenSavePanel : public QFileDialog {
    Q_OBJECT
public:
    enum class Kind { Open, Save };
    // The user default that keeps the folder of the last confirmed panel.
    static inline const QString lastFolderKey = QStringLiteral("OpenSavePanelLastFolder");

    explicit OpenSavePanel(Kind kind, QWidget *parent = nullptr);

    void setAllowedFileTypes(const QStringList &extensions);
    void setAllowsMultipleSelection(bool allows);
    void setCanChooseDirectories(bool can);
    void setPackageExtensions(const QStringList &extensions);
    void setDirectoryURL(const QUrl &url) { setDirectoryUrl(url); }
    void setNameFieldStringValue(const QString &name) { selectFile(name); }

    // True when the user confirmed.
    bool runModal() { return exec() == QDialog::Accepted; }
    QList<QUrl> URLs() const;
    QUrl URL() const;

    // The folder a new panel starts in.
    static QString startingFolder();
    // The alert a save panel shows for a typed name holding "/" (see accept()).
    static Alert *slashInNameAlert(const QString &typed, const QString &folder, QWidget *parent);
    bool isPackage(const QString &path) const;

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choosePackages(const QStringList &paths);
    // A typed name holding "/" whose folder part names no folder: the person is told that a name
    // cannot hold it, with the folder the panel saves in, and the panel stays. True when refused.
    bool refusesSlashInName();

    Kind m_kind;
    QStringList m_packageExtensions;
    QList<QUrl> m_chosenPackages;
};

}  // namespace platform::appkit
