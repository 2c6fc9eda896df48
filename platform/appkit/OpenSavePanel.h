#pragma once

#include <QFileDialog>
#include <QList>
#include <QStringList>
#include <QUrl>

namespace platform::appkit {

// The open and save panels: a file dialog set up the way the program asks for files. Allowed
// types are file name extensions without the dot; an empty list allows every file.
class OpenSavePanel : public QFileDialog {
    Q_OBJECT
public:
    enum class Kind { Open, Save };

    explicit OpenSavePanel(Kind kind, QWidget *parent = nullptr);

    void setAllowedFileTypes(const QStringList &extensions);
    void setAllowsMultipleSelection(bool allows);
    void setCanChooseDirectories(bool can);
    void setDirectoryURL(const QUrl &url) { setDirectoryUrl(url); }
    void setNameFieldStringValue(const QString &name) { selectFile(name); }

    // True when the user confirmed.
    bool runModal() { return exec() == QDialog::Accepted; }
    QList<QUrl> URLs() const { return selectedUrls(); }
    QUrl URL() const;

private:
    Kind m_kind;
};

}  // namespace platform::appkit
