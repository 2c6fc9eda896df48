#pragma once

#include "application/package/LMHolder.h"
#include "application/package/LMPlaceholderFactory.h"
#include "application/windows/LMThemeController.h"

#include "platform/appkit/DocumentPresenter.h"
#include "platform/foundation/PropertyList.h"
#include "support/DropEvents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QCoreApplication>
#include <QDropEvent>
#include <QWidget>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QTemporaryDir>

#include <vector>

namespace applicationtest {

// An image or text holder for tests: keeps its description, and an image holder with a colour
// stores a small picture of that colour under its "image.name".
class FixtureHolder : public LMHolder {
public:
    void setupWithDictionary(const QVariantMap &description) override { this->description = description; }
    QVariantMap saveDictionaryWithResources(QVariantMap &resources, bool suppressImages) override
    {
        const QString name = description.value(QStringLiteral("image.name")).toString();
        if (!suppressImages && color.isValid() && !name.isEmpty()) {
            QImage image(16, 8, QImage::Format_RGB32);
            image.fill(color);
            resources.insert(name, image);
        }
        return description;
    }
    bool isTextHolder() const override { return description.contains(QStringLiteral("text")); }

    QVariantMap description;
    QColor color;
};

// Registers the fixture holder for both kinds while it lives.
struct FixtureHolders {
    FixtureHolders()
    {
        const auto make = [](LMHolderOwner *) { return std::make_shared<FixtureHolder>(); };
        LMPlaceholderFactory::setImageHolderMaker(make);
        LMPlaceholderFactory::setTextHolderMaker(make);
    }
    ~FixtureHolders()
    {
        LMPlaceholderFactory::setImageHolderMaker({});
        LMPlaceholderFactory::setTextHolderMaker({});
    }
};

inline FixtureHolder &fixture(LMHolder *holder)
{
    return dynamic_cast<FixtureHolder &>(*holder);
}

// Remembers errors instead of showing them. The open panel is the real one, where a test types
// as a person does, unless the test names what it chooses: a path no panel would take (a
// document a cut-short save left missing at its place) is opened by that choice. The save
// question is answered with `answer`, or, with `asksOnScreen`, shown for the person to answer.
class RecordingPresenter : public platform::appkit::DocumentPresenter {
public:
    std::vector<platform::appkit::DocumentError> errors;
    SaveChangesAnswer answer = SaveChangesAnswer::dontSave;
    bool asksOnScreen = false;
    QStringList saveQuestions;
    QStringList openPanelChoice;
    QStringList runOpenPanel(const OpenPanelRequest &request) override
    {
        return openPanelChoice.isEmpty() ? DocumentPresenter::runOpenPanel(request) : openPanelChoice;
    }
    void presentError(const platform::appkit::DocumentError &error, QWidget *) override { errors.push_back(error); }
    SaveChangesAnswer askToSaveChanges(const QString &name, QWidget *window) override
    {
        saveQuestions.append(name);
        return asksOnScreen ? DocumentPresenter::askToSaveChanges(name, window) : answer;
    }
    bool confirmRevert(const QString &, QWidget *) override { return true; }
};

inline QVariantMap imageHolder(const QString &name)
{
    return {{QStringLiteral("image.name"), name}};
}

inline QVariantMap textHolder(const QString &text)
{
    return {{QStringLiteral("text"), text}};
}

// A package folder with the description as "Description.plist" (or the given file name).
inline QString writePackage(const QString &path, const QVariant &description,
                            const QString &fileName = QStringLiteral("Description.plist"))
{
    QDir().mkpath(path);
    platform::foundation::PropertyList::writeFile(path + QLatin1Char('/') + fileName, description,
                                                  platform::foundation::PropertyList::Format::Xml);
    return path;
}

inline QVariantMap readPackageDescription(const QString &path)
{
    return platform::foundation::PropertyList::readFile(path + QStringLiteral("/Description.plist"))
        .value_or(QVariant())
        .toMap();
}

// Every file and folder of the package, relative to it, sorted.
inline QStringList packageContents(const QString &path)
{
    QStringList contents;
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        contents.append(QDir(path).relativeFilePath(entries.next()));
    contents.sort();
    return contents;
}

// The files dropped onto the widget at the point as a file manager drops them: the drag enters,
// moves and drops there, with the keys given held. Answers whether the drop was taken.
inline bool dropFiles(QWidget *target, QPoint at, const QStringList &paths, Qt::KeyboardModifiers modifiers = {})
{
    const std::unique_ptr<QMimeData> files = filesData(paths);
    QMimeData &data = *files;
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

inline bool dropFile(QWidget *target, QPoint at, const QString &path, Qt::KeyboardModifiers modifiers = {})
{
    return dropFiles(target, at, {path}, modifiers);
}

}  // namespace applicationtest
