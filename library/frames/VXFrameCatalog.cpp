/*
 * Keeps frame materials in step across three containers: a hash from identifier to material, a
 * hash from display name to identifier, and a list of identifiers sorted by display name. Adding,
 * renaming and removing update them together, register the opposite action for undo, post
 * notifications from the catalogue and ask for a save. Changes made inside a material arrive
 * through its "FrameChanged" notification and lead to the same save request. Saves wait for a
 * shared timer unless forced, and m_savePending stays set until a write succeeds. Static helpers
 * build the name lists and look a frame up across the user and shipped catalogues.
 */
#include "library/frames/VXFrameCatalog.h"

#include "library/foundation/GestureUndoRegistration.h"
#include "library/foundation/VXBundleManager.h"
#include "library/frames/VXFrameShadeSettings.h"
#include "library/resources/ResourceFolders.h"
#include "library/resources/ResourceIdentifier.h"

#include "platform/foundation/Bundle.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

using platform::foundation::Log;
using platform::foundation::NotificationCenter;
using platform::foundation::PropertyList;
using platform::foundation::Timer;
using platform::foundation::UserDefaults;

namespace {

constexpr double saveDelaySeconds = 30.0;

// These strings join m_frameIDs without a material behind them, so code that takes an entry from
// that list must expect a null lookup. A heading is a prefix of names such as "Wood - Oak" and
// therefore sorts directly ahead of its group.
const QStringList &groupHeadings()
{
    static const QStringList headings{QStringLiteral("Leather -"), QStringLiteral("Metal -"),
                                      QStringLiteral("Paper -"), QStringLiteral("Wood -")};
    return headings;
}

// The lookup runs once per process, on first call; a missing package is warned about once and
// stays missing for the rest of the run.
const std::optional<QString> &framesPackagePath()
{
    static const std::optional<QString> path = [] {
        auto found = platform::foundation::Bundle::main().pathForResource(QStringLiteral("Frames"),
                                                                          QStringLiteral("bundle"));
        if (!found)
            Log::warning(QStringLiteral("Frames.bundle is missing!"));
        return found;
    }();
    return path;
}

}  // namespace

VXFrameCatalog &VXFrameCatalog::sharedFrameCatalog()
{
    static VXFrameCatalog catalog(framesPackagePath().value_or(QString()));
    return catalog;
}

// The file path is never empty, because the home folder stands in when there is no application
// support folder; that is what makes this catalogue editable.
VXFrameCatalog &VXFrameCatalog::sharedUserFrameCatalog()
{
    static VXFrameCatalog catalog(framesPackagePath().value_or(QString()), [] {
        const std::optional<QString> folder = VXBundleManager::applicationSupportDirectory();
        return QDir(folder.value_or(QDir::homePath())).filePath(QStringLiteral("UserFrames.plist"));
    }());
    return catalog;
}

// Every caller gets the same object, so a change to it would show wherever the plain frame is
// used. The colour entry is needed as well as the texture, since setting a texture name resets the
// colour to that texture's own.
std::shared_ptr<VXFrameDescription> VXFrameCatalog::plainFrame()
{
    static const std::shared_ptr<VXFrameDescription> frame = []() -> std::shared_ptr<VXFrameDescription> {
        if (!framesPackagePath())
            return nullptr;
        const QVariantMap white{{QStringLiteral("Texture"), QStringLiteral("Plain Color")},
                                {QStringLiteral("Texture.Color"), QStringLiteral("1.0 1.0 1.0 1.0")}};
        return std::make_shared<VXFrameDescription>(white, *framesPackagePath(), false);
    }();
    return frame;
}

// The last fallback can itself be null, so callers still have to check the result.
std::shared_ptr<VXFrameDescription> VXFrameCatalog::frameWithName(const QString &name, const VXFrameCatalog &user,
                                                                  const VXFrameCatalog &system)
{
    if (auto frame = user.frameWithName(name))
        return frame;
    if (auto frame = system.frameWithName(name))
        return frame;
    return plainFrame();
}

QStringList VXFrameCatalog::listForItemsOfType(const QString &packagePath, const QString &typeTag)
{
    const std::optional<QString> folder = QVXExtension::directoryForResourceType(typeTag);
    if (!folder)
        return {};
    QStringList names;
    for (const QString &file : QDir(QDir(packagePath).filePath(*folder)).entryList(QDir::Files))
        names.append(QVXExtension::resourceIDName(file));
    // Sorted after the conversion, because the order of file names need not be the order of the
    // resource names made from them.
    names.sort();
    return names;
}

QStringList VXFrameCatalog::internalMaskNames(const QString &packagePath)
{
    const QString automatic = QStringLiteral("FRM-I#000#Internal-Auto");
    QStringList names = listForItemsOfType(packagePath, QStringLiteral("FRM-I"));
    // Removing the entry first keeps it from appearing twice when the folder does hold such a
    // file.
    names.removeAll(automatic);
    names.prepend(automatic);
    return names;
}

// Headings go in before the sort, so "Internal -" lands ahead of each name that begins with it.
QStringList VXFrameCatalog::shadeNames(const QString &packagePath)
{
    QStringList names = VXFrameShadeSettings::settingsForFolder(QDir(packagePath).filePath(QStringLiteral("Shades"))).keys();
    names << QStringLiteral("External -") << QStringLiteral("Internal -") << QStringLiteral("Overlay -")
          << QStringLiteral("Join -");
    names.sort();
    return names;
}

QStringList VXFrameCatalog::frameNames(const VXFrameCatalog &user, const VXFrameCatalog &system)
{
    QStringList names{QStringLiteral("Plain Frame")};
    const QString separator = QStringLiteral("-");
    // Leaving out the separator together with the empty user section avoids two "-" entries in a
    // row.
    if (!user.frameIDs().isEmpty())
        names << separator << user.frameIDs();
    names << separator << system.frameIDs();
    return names;
}

// An unreadable or absent file leaves the user catalogue empty. Entries are inserted directly
// rather than through addFrame, so that loading registers no undo, posts nothing and requests no
// save.
VXFrameCatalog::VXFrameCatalog(const QString &packagePath, const QString &catalogFile)
    : m_catalogFile(catalogFile)
    , m_packagePath(packagePath)
{
    // m_quitContext is the receiver, so destroying the catalogue drops the connection and the
    // lambda cannot run on a dead object. Without an application object at this point there is no
    // save at quit.
    if (auto *application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, &m_quitContext, [this] { applicationWillQuit(); });
    QString path = catalogFile;
    if (path.isEmpty()) {
        const QDir package(packagePath);
        path = package.filePath(QStringLiteral("Description.plist"));
        if (!QFileInfo::exists(path))
            path = package.filePath(QStringLiteral("Info.plist"));
    }
    const QFileInfo file(path);
    if (file.exists() && !file.isDir()) {
        const QVariantMap entries = PropertyList::readFile(path).value_or(QVariant()).toMap();
        for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry) {
            auto frame = std::make_shared<VXFrameDescription>(entry.value().toMap(), packagePath, editable());
            // A material without a stored name takes its key as name, so that it can be found and
            // sorted. When two entries share a name, both stay reachable by identifier, but the
            // name leads to the one with the later key.
            const QString name = frame->name().value_or(entry.key());
            frame->setName(name);
            m_frameDescriptions.insert(entry.key(), frame);
            m_frameIDForName.insert(name, entry.key());
            m_frameIDs.append(entry.key());
            listenTo(*frame);
        }
    }
    if (!editable())
        m_frameIDs.append(groupHeadings());
    sortFrameNames();
}

// The timer, the observers and the undo steps all hold a bare pointer to this catalogue and have
// to go before it does. Nothing is written here; a pending save is left to applicationWillQuit.
VXFrameCatalog::~VXFrameCatalog()
{
    if (m_saveTimer)
        m_saveTimer->invalidate();
    NotificationCenter::defaultCenter().removeObserver(static_cast<const void *>(this));
    if (m_undoManager)
        m_undoManager->removeAllActionsWithTarget(this);
}

// Filtering on the material's address keeps out changes of frames that belong elsewhere. The
// catalogue is named as observer so that removeFrameAtIndex can end one subscription and the
// destructor all of them.
void VXFrameCatalog::listenTo(const VXFrameDescription &frame)
{
    NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("FrameChanged"), static_cast<const void *>(&frame),
        [this](const platform::foundation::Notification &) { frameDidChange(); }, static_cast<const void *>(this));
}

void VXFrameCatalog::registerUndo(const QString &selectorName, std::function<void()> action)
{
    if (m_undoManager)
        QVXExtension::registerUndoWithTarget(*m_undoManager, this, selectorName, std::move(action));
}

// The counter is raised before use and stored afterwards, so an identifier is not handed out again
// when its material is removed. With 4 stored and "FRM-U#005#" in use, the result is "FRM-U#006#"
// and 6 is stored. Three digits are a minimum: 1000 gives "FRM-U#1000#".
QString VXFrameCatalog::nextFrameID(const VXFrameCatalog &inUse, UserDefaults &defaults)
{
    const QString key = QStringLiteral("CurrentFrameIndex");
    qint64 index = defaults.integerForKey(key);
    QString frameID;
    do {
        ++index;
        frameID = QStringLiteral("FRM-U#%1#").arg(index, 3, 10, QLatin1Char('0'));
    } while (inUse.m_frameDescriptions.contains(frameID));
    defaults.setInteger(index, key);
    return frameID;
}

// An identifier wins over a display name spelled the same way.
std::shared_ptr<VXFrameDescription> VXFrameCatalog::frameWithName(const QString &name) const
{
    if (auto frame = m_frameDescriptions.value(name))
        return frame;
    return m_frameDescriptions.value(m_frameIDForName.value(name));
}

std::optional<QString> VXFrameCatalog::frameIDForName(const QString &displayName) const
{
    const auto found = m_frameIDForName.constFind(displayName);
    if (found == m_frameIDForName.cend())
        return std::nullopt;
    return *found;
}

std::optional<QString> VXFrameCatalog::frameIDOf(const QString &name) const
{
    if (m_frameDescriptions.contains(name))
        return name;
    return frameIDForName(name);
}

// The frame must not be null and the identifier must be unused: a second insert would replace the
// material in the hash but list its identifier twice. During an undo of a removal this also runs,
// and the step it registers becomes the redo.
void VXFrameCatalog::addFrame(std::shared_ptr<VXFrameDescription> frame, const QString &frameID)
{
    registerUndo(QStringLiteral("removeFrameName:"), [this, frameID] { removeFrameName(frameID); });
    frame->setUndoManager(m_undoManager);
    listenTo(*frame);
    if (frame->name())
        m_frameIDForName.insert(*frame->name(), frameID);
    m_frameDescriptions.insert(frameID, std::move(frame));
    m_frameIDs.append(frameID);
    sortFrameNames();
    post(QStringLiteral("VXFrameCatalogChanged"));
    post(QStringLiteral("VXFrameAdded"));
    saveCatalogInstantly(false);
}

QString VXFrameCatalog::addFrame(std::shared_ptr<VXFrameDescription> frame, UserDefaults &defaults)
{
    const QString frameID = nextFrameID(*this, defaults);
    addFrame(std::move(frame), frameID);
    return frameID;
}

// A name that is already taken is refused, the material's present name included, since one name
// can lead to only one identifier.
bool VXFrameCatalog::renameFrameID(const QString &frame, const QString &newName)
{
    const std::optional<QString> found = frameIDOf(frame);
    if (!found)
        return false;
    const QString frameID = *found;
    const auto material = m_frameDescriptions.value(frameID);
    if (!editable() || !material || newName.isEmpty() || m_frameIDForName.contains(newName))
        return false;
    const std::optional<QString> oldName = material->name();
    if (oldName)
        m_frameIDForName.remove(*oldName);
    m_frameIDForName.insert(newName, frameID);
    material->setName(newName);
    sortFrameNames();
    // Registered only after all checks have passed, so a refused rename leaves no undo step. It
    // goes by identifier, which a rename does not alter: after "Oak" becomes "Elm", undo asks for
    // "Oak" again, which is free because its entry was removed above. A material that had no name
    // gets its identifier as name.
    registerUndo(QStringLiteral("undoRenameWithDescription:"),
                 [this, frameID, oldName] { renameFrameID(frameID, oldName.value_or(frameID)); });
    post(QStringLiteral("VXFrameCatalogChanged"));
    post(QStringLiteral("VXFrameNameChanged"), {{QStringLiteral("Name"), newName}, {QStringLiteral("ID"), frameID}});
    saveCatalogInstantly(false);
    return true;
}

// The index counts entries of the sorted list, headings included; a heading has no material and is
// left in place.
void VXFrameCatalog::removeFrameAtIndex(qsizetype index)
{
    if (index < 0 || index >= m_frameIDs.size())
        return;
    const QString frameID = m_frameIDs.at(index);
    const auto material = m_frameDescriptions.value(frameID);
    if (!material)
        return;
    // The captured pointer keeps the material alive while the step exists, so undo brings back the
    // same object under the same identifier.
    registerUndo(QStringLiteral("undoRemoveFrame:"), [this, material, frameID] { addFrame(material, frameID); });
    // Ends the subscription that addFrame would otherwise double on undo, and stops a removed
    // material from causing saves.
    NotificationCenter::defaultCenter().removeObserver(static_cast<const void *>(this), QStringLiteral("FrameChanged"),
                                                       static_cast<const void *>(material.get()));
    if (material->name())
        m_frameIDForName.remove(*material->name());
    m_frameDescriptions.remove(frameID);
    m_frameIDs.removeAt(index);
    post(QStringLiteral("VXFrameCatalogChanged"));
    post(QStringLiteral("VXFrameRemoved"));
    saveCatalogInstantly(false);
}

// Tries an identifier first, then a display name.
void VXFrameCatalog::removeFrameName(const QString &frame)
{
    qsizetype index = m_frameIDs.indexOf(frame);
    if (index < 0) {
        const auto frameID = frameIDForName(frame);
        if (!frameID)
            return;
        index = m_frameIDs.indexOf(*frameID);
    }
    removeFrameAtIndex(index);
}

void VXFrameCatalog::saveCatalogInstantly(bool instantly)
{
    if (!editable())
        return;
    // Set before any write is tried, so that a failed or still waiting save is known to
    // applicationWillQuit.
    m_savePending = true;
    if (instantly) {
        saveCatalogTimed();
        return;
    }
    // A burst of changes is written once, 30 s after the first of them.
    if (!m_saveTimer || !m_saveTimer->isValid())
        m_saveTimer = Timer::schedule(saveDelaySeconds, false, [this](Timer &) { saveCatalogTimed(); });
}

// Writes all materials keyed by identifier; the sorted list is not stored, as the constructor
// rebuilds it.
void VXFrameCatalog::saveCatalogTimed()
{
    // A forced save also cancels the waiting one. Clearing the timer before the write means that
    // after a failure the next change can start a new delay.
    if (m_saveTimer) {
        m_saveTimer->invalidate();
        m_saveTimer.reset();
    }
    QVariantMap catalog;
    for (auto entry = m_frameDescriptions.cbegin(); entry != m_frameDescriptions.cend(); ++entry)
        catalog.insert(entry.key(), entry.value()->saveDictionary());
    QString error;
    if (!PropertyList::writeFile(m_catalogFile, catalog, PropertyList::Format::Xml, &error)) {
        // The materials stay in memory; keeping the save pending lets the quit save try again.
        Log::warning(QStringLiteral("could not save the frame catalogue: %1").arg(error));
        return;
    }
    m_savePending = false;
}

void VXFrameCatalog::applicationWillQuit()
{
    if (m_savePending)
        saveCatalogInstantly(true);
}

// Headings and unknown entries stand for themselves.
QString VXFrameCatalog::displayText(const QString &entry) const
{
    const auto frame = m_frameDescriptions.value(entry);
    return frame && frame->name() ? *frame->name() : entry;
}

// Has to run after each added or renamed material. The comparison goes by character code, so
// "Zebra" comes before "apple".
void VXFrameCatalog::sortFrameNames()
{
    std::sort(m_frameIDs.begin(), m_frameIDs.end(),
              [this](const QString &a, const QString &b) { return displayText(a) < displayText(b); });
}

// The catalogue is the sender, which lets observers tell the user catalogue from the shipped one.
void VXFrameCatalog::post(const QString &name, const QVariantMap &userInfo)
{
    NotificationCenter::defaultCenter().post(name, static_cast<const void *>(this), userInfo);
}
