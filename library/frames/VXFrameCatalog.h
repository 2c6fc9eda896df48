#pragma once

#include "library/frames/VXFrameDescription.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "platform/foundation/UndoManager.h"

#include <QPointer>

namespace platform::foundation {
class Timer;
class UserDefaults;
}  // namespace platform::foundation

// Picture-frame materials by identifier, read from a catalogue file of material dictionaries.
// Without a file of its own (the shipped catalogue) it is read-only and its list also carries the
// group headings. The user catalogue (with a file) takes new, renamed and removed materials and
// writes itself whole, atomically, 30 s after the first unsaved change and at quit; a write that
// fails stays pending so that the next save tries again.
class VXFrameCatalog {
public:
    // `catalogFile` empty: the shipped catalogue of the package ("Description.plist", else
    // "Info.plist").
    VXFrameCatalog(const QString &packagePath, const QString &catalogFile = {});
    ~VXFrameCatalog();
    VXFrameCatalog(const VXFrameCatalog &) = delete;
    VXFrameCatalog &operator=(const VXFrameCatalog &) = delete;

    // "FRM-U#nnn#" from the stored "CurrentFrameIndex" counter, skipping identifiers `inUse`
    // already holds (a counter reset would otherwise replace a user's material).
    static QString nextFrameID(const VXFrameCatalog &inUse, platform::foundation::UserDefaults &defaults);

    // The package "Frames.bundle" of the application's resources and the user's "UserFrames.plist"
    // in the application's data folder (created when missing); both built on first use.
    static VXFrameCatalog &sharedFrameCatalog();
    static VXFrameCatalog &sharedUserFrameCatalog();
    // A white frame of no texture, masks or shades; null when the frames package is missing.
    static std::shared_ptr<VXFrameDescription> plainFrame();
    // The user's match, else the shipped one, else the plain frame ("Plain Frame" matches no
    // material, so it selects the plain frame).
    static std::shared_ptr<VXFrameDescription> frameWithName(const QString &name, const VXFrameCatalog &user,
                                                             const VXFrameCatalog &system);
    // The frame pop-up's entries: "Plain Frame", the user's identifiers behind a "-" when there
    // are any, then "-" and the shipped identifiers and headings.
    static QStringList frameNames(const VXFrameCatalog &user, const VXFrameCatalog &system);

    // The resource names of every file in the package's folder for the type tag, sorted; empty
    // when the folder cannot be read.
    static QStringList listForItemsOfType(const QString &packagePath, const QString &typeTag);
    // The "FRM-I" list with "FRM-I#000#Internal-Auto" first, added when the folder lacks it.
    static QStringList internalMaskNames(const QString &packagePath);
    // The shade names of the package's "Shades" folder and the shade group headings, sorted.
    static QStringList shadeNames(const QString &packagePath);

    bool editable() const { return !m_catalogFile.isEmpty(); }
    // The frames package whose part pictures the materials use.
    const QString &packagePath() const { return m_packagePath; }
    const QStringList &frameIDs() const { return m_frameIDs; }
    // By identifier, else by display name; null when neither matches.
    std::shared_ptr<VXFrameDescription> frameWithName(const QString &name) const;
    std::optional<QString> frameIDForName(const QString &displayName) const;
    // The identifier of the material an identifier or display name selects.
    std::optional<QString> frameIDOf(const QString &name) const;
    QStringList frameNames() const { return m_frameIDForName.keys(); }

    void addFrame(std::shared_ptr<VXFrameDescription> frame, const QString &frameID);
    // Takes its identifier from nextFrameID over this catalogue.
    QString addFrame(std::shared_ptr<VXFrameDescription> frame, platform::foundation::UserDefaults &defaults);
    // `frame` is an identifier or a display name. False when nothing changed.
    bool renameFrameID(const QString &frame, const QString &newName);
    void removeFrameAtIndex(qsizetype index);
    void removeFrameName(const QString &frame);

    // Hears "FrameChanged" of its materials (those with an undo manager announce changes).
    void frameDidChange() { saveCatalogInstantly(false); }
    // Given to materials added from now on; their adding, renaming and removing register here.
    platform::foundation::UndoManager *undoManager() const { return m_undoManager; }
    void setUndoManager(platform::foundation::UndoManager *undoManager) { m_undoManager = undoManager; }
    void saveCatalogInstantly(bool instantly);
    // Writes a pending save at once; called when the application is about to quit.
    void applicationWillQuit();
    bool savePending() const { return m_savePending; }

private:
    void saveCatalogTimed();
    void sortFrameNames();
    QString displayText(const QString &entry) const;
    void post(const QString &name, const QVariantMap &userInfo = {});
    void listenTo(const VXFrameDescription &frame);
    void registerUndo(const QString &selectorName, std::function<void()> action);

    QString m_catalogFile;
    QString m_packagePath;
    QHash<QString, std::shared_ptr<VXFrameDescription>> m_frameDescriptions;
    QHash<QString, QString> m_frameIDForName;
    QStringList m_frameIDs;
    std::shared_ptr<platform::foundation::Timer> m_saveTimer;
    bool m_savePending = false;
    QPointer<platform::foundation::UndoManager> m_undoManager;
    // Ends the quit connection with the catalogue.
    QObject m_quitContext;
};
