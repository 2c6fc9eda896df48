#include "application/windows/LMDocument.h"

#include "application/windows/LMMainMenu.h"
#include "application/editing/LMMenuCommand.h"
#include "application/windows/LMMiniToolbar.h"
#include "application/windows/LMWindowController.h"
#include "application/windows/LMThemeController.h"

#include "library/foundation/ImageRecipeBitmaps.h"
#include "library/resources/LocalizedText.h"
#include "library/panels/InterfaceKitClasses.h"
#include "library/foundation/VXBundleManager.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/ReadingOrderFocus.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/ResponderChain.h"
#include "platform/appkit/PrintOperation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RegularFile.h"
#include "platform/controls/WindowUndo.h"
#include "platform/foundation/UndoManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>

#include <cmath>
#include <unistd.h>

using platform::appkit::DocumentError;
using platform::appkit::PrintInfo;

namespace {

// The top-level files of the package saved last go into the new version as they are: the
// writer keeps a file that exists, so the person's photos are not encoded again on every save.
void keepSavedFiles(const QString &previous, const QString &location, const QVariantMap &resources)
{
    if (previous.isEmpty() || !QFileInfo(previous).isDir())
        return;
    if (!QDir().mkpath(location))
        return;
    for (auto resource = resources.constBegin(); resource != resources.constEnd(); ++resource) {
        const QString name = resource.key();
        const QFileInfo file(previous + QLatin1Char('/') + name);
        if (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')) || file.isSymLink() || !file.isFile())
            continue;
        const QString target = location + QLatin1Char('/') + name;
        // A copy that fails leaves nothing, and the writer writes the file itself, saying why it
        // could not.
        if (::link(QFile::encodeName(file.filePath()).constData(), QFile::encodeName(target).constData()) != 0)
            platform::foundation::RegularFile::copy(file.filePath(), target);
    }
}

QSize sizeForLongSide(double ratio, int longSide)
{
    if (!std::isfinite(ratio) || ratio <= 0)
        ratio = 1;
    if (ratio >= 1)
        return QSize(longSide, std::max(1, static_cast<int>(std::lround(longSide / ratio))));
    return QSize(std::max(1, static_cast<int>(std::lround(longSide * ratio))), longSide);
}

}  // namespace

LMDocument::LMDocument()
    : m_theme(std::make_unique<LMThemeController>())
{
    undoManager()->setGroupsByEvent(true);
    m_theme->setNameProvider(this);
    m_theme->setUndoManager(undoManager());
}

LMDocument::~LMDocument()
{
    // Writes still under way read nothing of the theme, but they finish before the document goes.
    finishPendingWrites();
    // Undo steps keep removed holders alive; they go while the theme still stands, and no longer
    // reach the undo manager that is letting them go.
    m_theme->setUndoManager(nullptr);
    undoManager()->removeAllActions();
    platform::foundation::NotificationCenter::defaultCenter().post(deallocNotification, static_cast<const void *>(this));
}

std::shared_ptr<LMDocument> LMDocument::documentWithTemplate(const QString &templatePath, DocumentError *error)
{
    QString problem;
    const std::optional<QVariantMap> description = LMThemeController::readDescription(templatePath, &problem);
    if (!description) {
        if (error)
            *error = DocumentError::cannotOpen(problem);
        return nullptr;
    }
    auto document = std::make_shared<LMDocument>();
    document->setFileType(typeName);
    document->m_theme->showPackage(QFileInfo(templatePath).absoluteFilePath(), *description);
    // Made from a template, the document holds something the person has not saved yet.
    document->updateChangeCount(platform::appkit::DocumentEditState::Change::undone);
    return document;
}

QSize LMDocument::previewSizeForRatio(double ratio)
{
    return sizeForLongSide(ratio, 1024);
}

QSize LMDocument::printSizeForRatio(double ratio)
{
    return sizeForLongSide(ratio, 3500);
}

QString LMDocument::fileBaseName() const
{
    const QString name = displayName();
    if (!name.isEmpty())
        return name;
    if (!fileLocation().isEmpty())
        return QFileInfo(fileLocation()).completeBaseName();
    return QStringLiteral("Unknown");
}

std::optional<DocumentError> LMDocument::readFromLocation(const QString &location, const QString &)
{
    QString problem;
    const std::optional<QVariantMap> description = LMThemeController::readDescription(location, &problem);
    if (!description)
        return DocumentError::cannotOpen(problem);
    m_theme->showPackage(QFileInfo(location).absoluteFilePath(), *description);
    return std::nullopt;
}

LMDocument::WriteJob LMDocument::prepareWriting(const QString &, SaveOperation)
{
    QVariantMap resources;
    const QVariantMap description = m_theme->saveDescriptionWithResources(resources, false);
    // The preview's picture is taken now; it is drawn on the write thread.
    const LMThemeController::Render render = m_theme->imageWithSize(previewSizeForRatio(m_theme->aspectRatio()), true);
    const QString previous = !fileLocation().isEmpty() ? fileLocation() : m_theme->loadBundle();
    return [description, resources, render, previous](const QString &location) -> std::optional<DocumentError> {
        QVariantMap contents = resources;
        if (render) {
            const QImage preview = QVXExtension::nsImage(render());
            if (!preview.isNull())
                contents.insert(QStringLiteral("QuickLook/Preview.jpg"), preview);
        }
        keepSavedFiles(previous, location, contents);
        QString failure;
        if (!VXBundleManager::writeBundleToURL(location, description, contents, &failure))
            return DocumentError::cannotSave(failure);
        return std::nullopt;
    };
}

std::unique_ptr<platform::appkit::PrintOperation> LMDocument::printOperation(const PrintInfo &settings, DocumentError *)
{
    const double ratio = m_theme->aspectRatio();
    // The holders are taken now; the picture is drawn on a worker thread while the print panel
    // shows, instead of keeping the panel back for as long as the drawing takes.
    const LMThemeController::Render render = m_theme->imageWithSize(printSizeForRatio(ratio), false);
    PrintInfo info = settings;
    info.orientation = ratio > 1 ? PrintInfo::Orientation::landscape : PrintInfo::Orientation::portrait;
    info.margins = QMarginsF(0, 0, 0, 0);
    info.horizontalPagination = PrintInfo::Pagination::fit;
    info.verticalPagination = PrintInfo::Pagination::fit;
    printInfo() = info;
    // The print view fills the paper and turns the picture a quarter when the person chooses
    // the other orientation.
    auto page = std::make_unique<VXImagePrintView>();
    page->resize(info.imageableBounds().size().toSize());
    page->setDelegate(this);
    VXImagePrintView *view = page.get();
    auto operation = platform::appkit::PrintOperation::printOperationWithView(
        std::move(page), [render] { return render ? QVXExtension::nsImage(render()) : QImage(); },
        [view](const QImage &image) { view->setImage(image); }, info);
    operation->setViewFollowsPage(true);
    return operation;
}

void LMDocument::makeWindows()
{
    if (window())
        return;
    registerInterfaceKitClasses();
    platform::appkit::InterfaceLoader loader;
    QWidget *loaded = loader.loadInterface(QStringLiteral("LMDocument"));
    auto *documentWindow = qobject_cast<QMainWindow *>(loaded);
    if (!documentWindow) {
        delete loaded;
        documentWindow = new QMainWindow;
    }
    documentWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    // Rows and their settings come and go while the window is open: Tab follows what is shown.
    new platform::appkit::ReadingOrderFocus(documentWindow);
    QWidget *content = documentWindow->findChild<QWidget *>(QStringLiteral("contentArea"));
    if (content && content->layout())
        content->layout()->addWidget(m_theme->view());
    else
        documentWindow->setCentralWidget(m_theme->view());
    // The add bar opens as the theme was saved and tells the theme of every change.
    auto *toolbar = new LMMiniToolbar(documentWindow);
    toolbar->takeInterfaceOutlets(documentWindow);
    toolbar->setIsOpen(m_theme->isToolbarOpen());
    toolbar->setDelegate(m_theme.get());
    if (LMWindowController *controller = m_theme->windowController())
        controller->setToolbar(toolbar);
    LMMainMenu::install(documentWindow);
    // Never narrower than its parts at their least: the canvas must not slide over the list.
    documentWindow->setMinimumSize(documentWindow->minimumSize().expandedTo(documentWindow->minimumSizeHint()));
    // The window's lists (holders, effects) undo in the document's history, which the menu's
    // Undo and Ctrl+Z play back.
    QPointer<LMDocument> self(this);
    platform::controls::WindowUndo::setProvider(documentWindow,
                                                [self] { return self ? self->undoManager() : nullptr; });
    setWindow(documentWindow);
}

QImage LMDocument::printImageForView(VXImagePrintView *, const QSizeF &maxSize)
{
    const LMThemeController::Render render =
        m_theme->imageWithSize(LMThemeController::printImageSize(maxSize, m_theme->aspectRatio()), false);
    return render ? QVXExtension::nsImage(render()) : QImage();
}

namespace {

// Commands whose names cannot be the theme's own (a C++ keyword, an operation of another kind).
QString themeCommandFor(const QString &action)
{
    if (action == QStringLiteral("delete:"))
        return QStringLiteral("deletePlaceholder:");
    if (action == QStringLiteral("duplicate:"))
        return QStringLiteral("duplicatePlaceholder:");
    return action;
}

}  // namespace

bool LMDocument::performCommand(const QString &action, QObject *sender)
{
    return platform::appkit::ResponderChain::sendAction(themeCommandFor(action), m_theme.get(), sender);
}

bool LMDocument::validateMenuItem(QAction *item)
{
    const QString action = LMMenuCommand::commandOf(item);
    // Undo and Redo name the step they take back or bring again ("Undo Insert Element") and are
    // off while there is none.
    if (action == QStringLiteral("undo:") || action == QStringLiteral("redo:")) {
        const bool undoing = action == QStringLiteral("undo:");
        const platform::foundation::UndoManager *manager = undoManager();
        const QString verb = QVXExtension::localized(undoing ? QStringLiteral("Undo") : QStringLiteral("Redo"));
        const QString step = undoing ? manager->undoActionName() : manager->redoActionName();
        // A doubled ampersand shows one; a single one would mark a letter.
        item->setText(step.isEmpty() ? verb : verb + QLatin1Char(' ') + QString(step).replace(QLatin1Char('&'), QStringLiteral("&&")));
        return undoing ? manager->canUndo() : manager->canRedo();
    }
    const bool enabled = m_theme->validateMenuItem(item);
    if (action == QStringLiteral("toggleToolbar:")) {
        platform::appkit::Menu::setState(item, m_theme->isToolbarOpen() ? platform::appkit::Menu::State::Off
                                                                         : platform::appkit::Menu::State::On);
        return true;
    }
    if (action == QStringLiteral("togglePlaceholderProtection:") && enabled) {
        if (!m_theme->isProtected()) {
            item->setToolTip(QVXExtension::localized(QStringLiteral("ThemeIsUnprotectedToolTip")));
            return false;
        }
        if (m_theme->isToolbarOpen()) {
            item->setToolTip(QVXExtension::localized(QStringLiteral("ThemeIsUnprotectedByEditingToolTip")));
            return false;
        }
        item->setToolTip(QString());
        return true;
    }
    return enabled;
}
