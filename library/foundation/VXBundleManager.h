#pragma once

#include <QImage>
#include <QSize>
#include <QMap>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace platform::foundation {
class Bundle;
}

// Documents and templates are packages: folders holding a description property list, the image
// resources it names and a preview with its thumbnail in "QuickLook".
//
// The writer replaces a package as a whole (see VXPackageReplacement): a save that fails at any
// step leaves the previous package exactly as it was and answers false, so a package is always
// either the old version or the new one. A resource is named by its path inside the package and
// may not leave it. The writer may run on any thread; its alerts are shown on the main thread.
//
// An instance is the registry of the packages of one type found in a folder of a bundle (the
// template chooser lists the shipped templates through it). Registries are kept per type for the
// life of the process and are used on the main thread.
class VXBundleManager {
public:
    // An empty registry.
    VXBundleManager();
    // The packages with the type as extension in the folder of the bundle (its top folder when
    // there is none; the main bundle when none is given).
    VXBundleManager(const QString &type, const std::optional<QString> &folder);
    VXBundleManager(const QString &type, const std::optional<QString> &folder, const platform::foundation::Bundle &bundle);

    // The registry of the type, made on the first request for the type: later requests get it
    // whatever folder and bundle they name.
    static VXBundleManager &bundleManagerForType(const QString &type, const std::optional<QString> &folder);
    static VXBundleManager &bundleManagerForType(const QString &type, const std::optional<QString> &folder,
                                                 const platform::foundation::Bundle &bundle);

    // The registry kept as a property list at the path: name to an entry dictionary ("filename",
    // "marked", "modification_time"); empty when the file cannot be read.
    static VXBundleManager forDictionaryPath(const QString &path);
    // The process-wide property-list registry in "BundleManager.plist" of the Application
    // Support folder.
    static VXBundleManager &sharedBundleManager();
    // The dictionary in the file "files" of the Application Support folder; empty when it cannot
    // be read.
    static QVariantMap shadowCopyDictionary();
    // The entries of a property-list registry.
    const QVariantMap &storedEntries() const { return m_storedEntries; }
    // Writes the entries to the registry's file atomically; false when that failed.
    bool saveShadowDictionary() const;
    // Marks or unmarks the entry of the name, stamps it with the current date and saves.
    void setMarked(bool marked, const QString &name);
    // Deletes the file the entry names inside the Application Support folder, then the entry, and
    // saves. A file name that would leave that folder is refused: the entry is dropped, nothing
    // else is deleted.
    void removeShadowWithName(const QString &name);

    // Package name (file name without the type) to the package's path.
    const QMap<QString, QString> &shadowDictionary() const { return m_shadowDictionary; }
    // The folder that was scanned.
    QString savePath() const { return m_savePath; }
    // The package names (for a property-list registry, the entry names) in plain
    // character-code order.
    QStringList names() const { return m_isPropertyListRegistry ? m_storedEntries.keys() : m_shadowDictionary.keys(); }
    std::optional<QString> URLForName(const QString &name) const;
    // The package of a registered name; none, with a warning line, for another name.
    std::unique_ptr<platform::foundation::Bundle> bundleForName(const QString &name) const;
    QImage previewForName(const QString &name) const;
    std::optional<QVariantMap> decriptionForName(const QString &name) const;

    // Writes the package: "Description.plist" from the description, every resource under its key
    // (a path inside the package, "QuickLook/Preview.jpg" for the preview) and the preview's
    // thumbnail. Top-level items of the previous version whose names are keys are kept as they
    // are; every other item is left behind. A resource that is a list of temporary copies is
    // merged into its folder on every save. True when every step succeeded and the new version
    // is in place; otherwise false, the last failure's text in `error` and the package unchanged.
    static bool writeBundleToURL(const QString &packagePath, const QVariantMap &description,
                                 const QVariantMap &resources, QString *error);

    // Saves one resource by its kind: a list of paths inside the process's private temporary
    // folder (QStringList, or a list of texts) becomes a folder of copies; a cached image, a bitmap
    // (QImage) or an image recipe is written as an image file. Any other value is reported to
    // the person and fails. False, with the reason in `error`, when something was not written.
    static bool saveResource(const QVariant &resource, const QString &path, QString *error);

    // The description: "Info.plist", else "Description.plist", else the property list named after
    // the package's extension; none, with a warning line, when none of them holds a dictionary.
    static std::optional<QVariantMap> decriptionForBundle(const platform::foundation::Bundle *bundle);
    // The package's image "Preview", else the one in its "QuickLook" folder, else the
    // application's "NoPreview.jpg"; with a bounding size (in pixels), shrunk to fit inside it as
    // it is read.
    static QImage previewForBundle(const platform::foundation::Bundle *bundle, const QSize &bounds = {});

    // The user's folder of that kind with the component appended, made with its parents; none,
    // with the reason in `error`, when it cannot be made; none, `error` untouched, when the
    // system has no such folder.
    static std::optional<QString> directoryPath(QStandardPaths::StandardLocation directory,
                                                const std::optional<QString> &component, QString *error);
    // The program's folder in the user's data folder (Application Support), named after the
    // executable; none, with a warning line, when it cannot be made.
    static std::optional<QString> applicationSupportDirectory();
    // The subfolder of applicationSupportDirectory(), made when nothing stands there; none, with
    // a warning line, when it cannot be made or something other than a folder stands there.
    static std::optional<QString> applicationSupportDirectoryFor(const QString &name);

    // For tests: asked before each change the writer makes on disk, with the item's path inside
    // the package ("" for the package itself: making its new version and putting that in place);
    // an answer of false makes that change fail as a full disk would. An empty function removes it.
    using WriteFault = std::function<bool(const QString &item)>;
    static void setWriteFaultForTesting(WriteFault fault);

private:
    QMap<QString, QString> m_shadowDictionary;
    QString m_savePath;
    // A property-list registry keeps entry dictionaries instead of package paths; m_savePath is
    // then the file that holds them.
    bool m_isPropertyListRegistry = false;
    QVariantMap m_storedEntries;
};
