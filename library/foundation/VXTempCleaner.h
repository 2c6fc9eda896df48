#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// A new folder with a random 10-character name in the process's private temporary folder,
// created with mode 0700; none, with a warning line, when it cannot be made.
std::optional<QString> VXCreateTempFolder();

// The registry of temporary items: whatever is registered is deleted, with the folder that
// held it when that folder is left empty, when the application quits. Main thread only.
class VXTempCleaner {
public:
    VXTempCleaner();
    ~VXTempCleaner();
    VXTempCleaner(const VXTempCleaner &) = delete;
    VXTempCleaner &operator=(const VXTempCleaner &) = delete;

    // Created on first use, kept for the life of the process.
    static VXTempCleaner &sharedTempCleaner();

    // A free path with a random 10-character name in the private temporary folder: with an
    // extension nothing is created; without one the path is created as a folder. Not registered.
    static std::optional<QString> tempURLWithExtension(const std::optional<QString> &extension);
    // A free path "<10 random characters>.<extension>", registered with the shared registry, in
    // the folder named after the program's display name inside the private temporary folder (made
    // when missing), or in the private folder itself when the program has no display name.
    static std::optional<QString> tempFileURLWithExtension(const QString &extension);
    // tempCopyURLFor() of the shared registry, as a path relative to the private temporary
    // folder ("<registry folder name>/<copy name>").
    static std::optional<QString> tempCopyFor(const QString &source, const std::optional<QString> &baseName);

    // The path of the name inside a new folder; registered, the file itself not created.
    std::optional<QString> fileURLForName(const QString &fileName);
    void addFile(const QString &path);

    // Copies the source into the registry folder as "QVX-X#<counter>#<base name>[#<options>]"
    // plus the source's extension, registers the copy and returns its path, also when the copy
    // failed (then logged). None only when the registry has no folder.
    std::optional<QString> tempCopyURLFor(const QString &source, const std::optional<QString> &baseName);

    // Deletes every registered item, and each folder left empty by that, then forgets them.
    void flush();

    QStringList registeredPaths() const { return m_tempURLs; }
    std::optional<QString> resourcePath() const { return m_resourcePath; }

private:
    QStringList m_tempURLs;
    std::optional<QString> m_resourcePath;
    quint64 m_resourceCounter = 0;
    QObject m_quitContext;
};
