// The theme as a whole: loading a package's description, the holders it places and marks, the
// names of the person's images, saving, the window's view built around the canvas, and the final
// render at a size for export and printing.
#include "application/windows/LMThemeController.h"

#include "application/scene/LMAspectRatioView.h"
#include "application/holders/LMCanvasView.h"
#include "application/holders/LMHolderRenderer.h"
#include "application/package/LMDescriptionValues.h"
#include "application/package/LMExtraResources.h"
#include "application/package/LMKeptHolder.h"
#include "application/package/LMPlaceholderFactory.h"
#include "application/holders/LMPlaceholderView.h"
#include "application/holders/LMTextholderModel.h"
#include "application/holders/LMTextholderView.h"
#include "application/scene/LMShadowView.h"
#include "application/windows/LMWindowController.h"

#include "library/browsers/VXImageView.h"
#include "library/effects/VX3DGLRenderer.h"
#include "library/effects/VX3DPictureRenderer.h"
#include "library/foundation/VXAlert.h"
#include "library/foundation/VXBundleManager.h"
#include "library/foundation/VXFontLoader.h"
#include "library/interface/VXHintController.h"
#include "library/panels/InterfaceKitClasses.h"
#include "library/resources/LocalizedText.h"
#include "library/resources/ResourceIdentifier.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/SplitterMemory.h"
#include "platform/controls/TextField.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"

#include <QAbstractButton>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

using platform::foundation::Bundle;
using platform::foundation::Log;
using platform::foundation::NotificationCenter;
namespace Values = LMDescriptionValues;

namespace {

// The holder list's width in a new window, until the person drags the divider.
constexpr int defaultListWidth = 300;

// The descriptions that stand in for missing default holders.
QVariantMap builtInImageHolder()
{
    return {{QStringLiteral("image.name"), QStringLiteral("NoImage")}};
}

// Neither set-up names a bundle or a position. Besides filling an empty default slot on loading,
// the two also start a new element from the tool bar when no default holder is marked.
QVariantMap builtInTextHolder()
{
    return {{QStringLiteral("text"), QStringLiteral("Text")}, {QStringLiteral("size.height"), 0.2}};
}

// Whether the package lies inside the program's own resources, by whole path components.
bool isInsideApplication(const QString &packagePath)
{
    // Canonical paths resolve links and are empty for a path that does not exist. Without the test
    // for an empty resource path the prefix would be a bare "/", which every absolute path starts
    // with. The added slash keeps a sibling out: "/app/res2/x" does not count as lying in
    // "/app/res".
    const QString resources = QFileInfo(Bundle::main().path()).canonicalFilePath();
    const QString package = QFileInfo(packagePath).canonicalFilePath();
    return !resources.isEmpty() && package.startsWith(resources + QLatin1Char('/'));
}

}  // namespace

// Nothing is loaded here: the blank template is only noted as the package, and loadTemplate() or
// showPackage() fills the theme. Until then there are no holders and the canvas model is empty.
LMThemeController::LMThemeController()
    : m_loadBundle(blankWidescreenTemplate())
    , m_canvas(std::make_unique<LMKeptHolder>())
    , m_canvasModel(std::make_shared<LMCanvasModel>())
{
    // The fonts the templates name come with the program (once per process).
    VXFontLoader::loadFontsBundle();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The holder to mark or unmark travels as a plain pointer in the notification. A missing entry
    // gives null, which both handlers meet with a warning.
    const auto markedHolder = [](const platform::foundation::Notification &notification) {
        return notification.userInfo().value(markedHolderKey).value<LMHolder *>();
    };
    center.addObserver(shouldMarkEntryNotification, this,
                       [this, markedHolder](const auto &notification) { entryMarked(markedHolder(notification)); }, this);
    center.addObserver(shouldUnMarkEntryNotification, this,
                       [this, markedHolder](const auto &notification) { enrtryUnMarked(markedHolder(notification)); }, this);
}

// Placed holders are child widgets of the canvas, yet they belong to the shared pointers here.
// They are let go before the view, because deleting a widget takes its remaining children with it.
LMThemeController::~LMThemeController()
{
    if (m_hintController)
        m_hintController->removeHintController();
    m_markedImageholder.reset();
    m_markedTextholder.reset();
    m_holders.clear();
    m_models.clear();
    delete m_view.data();
}

QString LMThemeController::blankWidescreenTemplate()
{
    // A template that cannot be found gives an empty path. readDescription() then refuses it as no
    // folder, and loadTemplate() shows an empty theme.
    return Bundle::main().pathForResource(QStringLiteral("Blank - Widescreen"), QStringLiteral("Quorvanta")).value_or(QString());
}

// Checks from cheap to thorough: a folder, a readable description, values of the right kind, and
// at last the holder count. Touches nothing of the theme shown, so a refused package leaves it as
// it was. The problem pointer must not be null and is written only on failure.
std::optional<QVariantMap> LMThemeController::readDescription(const QString &packagePath, QString *problem)
{
    const QFileInfo package(packagePath);
    if (!package.isDir()) {
        *problem = QStringLiteral("It is no document package.");
        return std::nullopt;
    }
    const Bundle bundle(package.absoluteFilePath());
    std::optional<QVariantMap> description = VXBundleManager::decriptionForBundle(&bundle);
    if (!description) {
        *problem = QStringLiteral("It holds no readable description.");
        return std::nullopt;
    }
    if (std::optional<QString> damage = Values::problemWith(*description)) {
        *problem = *damage;
        return std::nullopt;
    }
    // Counted before a single holder is built, so an overfull package costs no more than reading
    // its description. A description without "Placeholders" counts as zero and passes.
    const qsizetype holders = description->value(QStringLiteral("Placeholders")).toList().size();
    if (holders > maximumHolderCount) {
        *problem = QVXExtension::localized(QStringLiteral("It has %1 placeholders, more than the %2 a document may have."))
                       .arg(holders)
                       .arg(maximumHolderCount);
        return std::nullopt;
    }
    return description;
}

// A package that cannot be read does not stop the program: the reason is logged and an empty
// description is shown. That gives no holders, the built-in default image and text, a protected
// theme, and the aspect ratio left at its present value.
void LMThemeController::loadTemplate()
{
    QString problem;
    const std::optional<QVariantMap> description = readDescription(m_loadBundle, &problem);
    if (!description)
        Log::warning(QStringLiteral("Theme %1 shows empty: %2").arg(m_loadBundle, problem));
    showPackage(m_loadBundle, description.value_or(QVariantMap()));
}

void LMThemeController::showPackage(const QString &packagePath, const QVariantMap &description)
{
    // Set before the description is read, because the canvas, the holders and the theme's text all
    // look things up in m_loadBundle while they are built.
    m_loadBundle = packagePath;
    // The files the effects need are put in place before any holder is made. Their names are kept
    // because saveDescriptionWithResources() lists them again.
    m_extraResources =
        LMExtraResources::copyIntoTemporaryFolder(packagePath, Values::texts(description, QStringLiteral("Resources")));
    // Loading goes through setters that record undo steps, such as setMarkedImageholder(). With
    // registration off, no step can lead back to a holder of the theme being replaced.
    if (m_undoManager)
        m_undoManager->disableUndoRegistration();
    loadThemeDescription(description);
    // Registration comes back first, since forgetUndoSteps() does nothing while it is off. For the
    // same reason the call at the end of loadThemeDescription() has no effect on this path, and
    // this one does the clearing.
    if (m_undoManager) {
        m_undoManager->enableUndoRegistration();
        forgetUndoSteps();
    }
}

void LMThemeController::forgetUndoSteps()
{
    // Clearing the history also ends every disabled stretch, so while a caller (a document
    // reading its file) keeps registration off, it clears the history itself afterwards.
    if (m_undoManager && m_undoManager->isUndoRegistrationEnabled())
        m_undoManager->removeAllActions();
}

// The slots are emptied directly and not through setMarked(), so this records no undo step and
// posts no unmark notification. The plain pointer to the selected holder goes first, before what
// it points to may be destroyed.
void LMThemeController::clearTheme()
{
    m_selectedHolder = nullptr;
    m_markedImageholder.reset();
    m_markedTextholder.reset();
    m_holders.clear();
    m_models.clear();
}

// The order matters: the old theme goes first, then the ratio and the canvas model are set because
// buildCanvasView() reads both, then the holders are made, and last the default holders, which may
// refer to a holder by its index.
void LMThemeController::loadThemeDescription(const QVariantMap &description)
{
    clearTheme();
    const QVariantMap canvasSetting = Values::dictionary(description, QStringLiteral("CanvasSetting")).value_or(QVariantMap());
    // A description without a ratio, or with one that setAspectRatio() refuses, keeps the ratio
    // the theme had before.
    if (std::optional<double> ratio = Values::number(canvasSetting, QStringLiteral("aspectRatio")))
        setAspectRatio(*ratio);

    // A shipped theme's text is looked up by its base name, so "Blank - Widescreen" asks for
    // "Blank - Widescreen.Description" in the "Themes" table. Any other package shows the text
    // stored in it.
    const QString stored = Values::text(description, QStringLiteral("Description")).value_or(QString());
    QString descriptionText = isInsideApplication(m_loadBundle)
                                  ? QVXExtension::localizedForBundle(QFileInfo(m_loadBundle).completeBaseName()
                                                                         + QStringLiteral(".Description"),
                                                                     nullptr, QStringLiteral("Themes"))
                                  : stored;
    // A result that still ends like the key is taken as no translation found, and the stored text
    // is used so that the person never reads a key.
    if (isInsideApplication(m_loadBundle) && descriptionText.endsWith(QStringLiteral(".Description")))
        descriptionText = stored;

    // The canvas's model, read here with no view: a canvas shown reads the description into it
    // again, as every holder does. The stored picture keeps its name and takes none from the theme.
    m_canvasModel = std::make_shared<LMCanvasModel>();
    m_canvasModel->setBundle(m_loadBundle);
    m_canvasModel->readAlone(canvasSetting, nullptr, this);
    m_canvasModel->setDescriptionText(descriptionText);
    // Kept because the view may be made later than the theme is loaded: buildCanvasView() returns
    // at once while there is no view, and view() calls it again with this setting.
    m_canvasSetting = canvasSetting;
    buildCanvasView();
    // A package that says nothing about protection counts as protected.
    m_isProtected = Values::flag(description, QStringLiteral("ThemeProtected")).value_or(true);
    // Clamped before the cast, as converting a negative or far too large double to an unsigned
    // integer is undefined. 1e15 is still below 2^53, so a double holds each whole number up to it
    // exactly. A missing entry leaves the counter where it stands.
    if (std::optional<double> number = Values::number(description, QStringLiteral("MaxImageNumber")))
        m_maxImageNumber = static_cast<quint64>(std::clamp(*number, 1.0, 1e15));

    // Added in stored order, so that a holder's place in the list equals its index in the file.
    // The default holders below rely on this.
    for (const QVariantMap &settings : Values::dictionaries(description, QStringLiteral("Placeholders")))
        addPlaceHolderWithSettings(settings, m_loadBundle);

    applyDefaultHolder(description, QStringLiteral("DefaultImageholder"), builtInImageHolder(),
                       &LMThemeController::setMarkedImageholder);
    applyDefaultHolder(description, QStringLiteral("DefaultTextholder"), builtInTextHolder(),
                       &LMThemeController::setMarkedTextholder);
    // The flag only ever opens the tool bar; a theme stored with it closed does not shut one that
    // is already open.
    if (Values::flag(description, QStringLiteral("ToolbarOpen")).value_or(false))
        m_toolbarOpen = true;
    forgetUndoSteps();
    refreshView();
    emit themeChanged();
}

// A default holder is stored in one of two forms, the ones addPlaceholder() writes. A number means
// one of the theme's own holders: the third in the list is saved as 2 and found here again at
// m_holders[2]. A dictionary, or the built-in one when nothing is stored, makes a separate holder
// that is on no list.
void LMThemeController::applyDefaultHolder(const QVariantMap &description, const QString &key, const QVariantMap &builtIn,
                                           void (LMThemeController::*setter)(const std::shared_ptr<LMHolder> &))
{
    const Values::DefaultHolder stored = Values::defaultHolder(description, key, static_cast<int>(m_holders.size()));
    if (stored.index)
        (this->*setter)(m_holders.at(static_cast<size_t>(*stored.index)));
    else
        (this->*setter)(detachedHolder(stored.description.value_or(builtIn)));
}

// The result is in neither m_holders nor m_models, so it has no row and no place on the canvas. It
// lives as long as a slot or an undo step holds it, and is saved as a whole dictionary because it
// has no index.
std::shared_ptr<LMHolder> LMThemeController::detachedHolder(const QVariantMap &description)
{
    return makeHolder(description, m_loadBundle);
}

// The model is chosen first and the holder is built around it, so that text gets a text model and
// everything else a picture model. The holder is not yet part of the theme; insertHolder() does
// that.
std::shared_ptr<LMHolder> LMThemeController::makeHolder(const QVariantMap &description, const QString &bundle)
{
    std::shared_ptr<LMHolderState> model;
    if (LMPlaceholderFactory::describesText(description))
        model = std::make_shared<LMTextholderModel>();
    else
        model = std::make_shared<LMPlaceholderModel>();
    return LMPlaceholderFactory::placeholderWithSettings(description, bundle, this, model);
}

// Without a name provider the theme is called after its package, with the base name as the key
// into the "Themes" table.
QString LMThemeController::fileBaseName() const
{
    if (m_nameProvider)
        return m_nameProvider->fileBaseName();
    return QVXExtension::localizedForTable(QFileInfo(m_loadBundle).completeBaseName(), QStringLiteral("Themes"));
}

QString LMThemeController::displayName() const
{
    if (m_nameProvider)
        return m_nameProvider->displayName();
    return QVXExtension::localizedForTable(QFileInfo(m_loadBundle).completeBaseName(), QStringLiteral("Themes"));
}

QVariantMap LMThemeController::builtInObjectHolder()
{
    const QVariantMap shadow = {{QStringLiteral("name"), QStringLiteral("VXSimpleShadow")}};
    return {{QStringLiteral("effects"), QVariantList{shadow}}, {QStringLiteral("image.name"), QStringLiteral("NoImage")}};
}

QVariantMap LMThemeController::builtInWatermark()
{
    return {{QStringLiteral("effects"), QVariantList()},
            {QStringLiteral("image.name"), QStringLiteral("Objects/QVX-O#141#Tech - Logo Watermark")}};
}

// Holds to the same limit as readDescription(), so that a document filled up here can be opened
// again. It tells the person itself, and a caller only has to give up quietly. insertHolder() does
// not check the limit.
bool LMThemeController::roomForAnotherHolder() const
{
    if (static_cast<qsizetype>(m_holders.size()) < maximumHolderCount)
        return true;
    VXRunAlert(QStringLiteral("Cannot add placeholder"),
               QVXExtension::localized(QStringLiteral("A document has at most %1 placeholders.")).arg(maximumHolderCount));
    return false;
}

// The common path of all the tool bar's new elements. Returns null when the document is full;
// otherwise the pointer is only borrowed, as the theme owns the holder. The start function sets
// the holder up before it has a row.
LMHolder *LMThemeController::addHolder(const QVariantMap &description, bool selectAtOnce,
                                       const std::function<void(LMHolder &)> &start)
{
    if (!roomForAnotherHolder())
        return nullptr;
    std::shared_ptr<LMHolder> holder = makeHolder(description, m_loadBundle);
    // The set-up must leave no steps of its own: the person undoes one "Insert Element", not each
    // property set on the way. Protection is lifted here too, because the copied description may
    // carry it and a new element is meant to be edited.
    holder->setUndoEnabled(false);
    start(*holder);
    holder->setIsProtected(false);
    holder->setUndoEnabled(true);
    insertHolderUndoably(holder, fixed + static_cast<qsizetype>(m_holders.size()));
    if (m_undoManager)
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Insert Element")));
    if (selectAtOnce) {
        selectPlaceholder(holder.get());
    } else {
        // By the next pass the theme may be gone, or the element taken out again. The weak pointer
        // does not keep the holder alive for this call, and the row lookup covers a holder that
        // still lives, say in a default slot, but is no longer on the list.
        QPointer<LMThemeController> self(this);
        std::weak_ptr<LMHolder> added = holder;
        platform::foundation::MainQueue::async([self, added] {
            if (const std::shared_ptr<LMHolder> alive = added.lock(); alive && self && self->indexForPlaceholder(alive.get()) != notFound)
                self->selectPlaceholder(alive.get());
        }, this);
    }
    return holder.get();
}

LMHolder *LMThemeController::addImageForToolbar()
{
    return addHolder(m_markedImageholder ? descriptionForCopy(m_markedImageholder.get()) : builtInImageHolder(), true, [this](LMHolder &holder) {
        if (const std::shared_ptr<LMImageholderModel> model = imageModelOf(holder)) {
            model->takePhoto(nullptr, QStringLiteral("NoImage.jpg"), this);
            model->setImageType(0);
        }
        holder.setPosition({0.5, 0.5});
    });
}

LMHolder *LMThemeController::addTextForToolbar()
{
    LMHolder *added = addHolder(m_markedTextholder ? descriptionForCopy(m_markedTextholder.get()) : builtInTextHolder(), false,
                                [](LMHolder &holder) { holder.setPosition({0.5, 0.5}); });
    // What the person types next goes into the new text, once it is selected (on the next pass,
    // as its selection): not into the tool bar's button nor the holder's arrow keys.
    QPointer<LMTextholderView> text = dynamic_cast<LMTextholderView *>(added);
    // Null when the document was full as well as when the holder is no text view; in both cases
    // nothing is queued. The pointer is checked again later because the text may be deleted before
    // the next pass.
    if (text)
        platform::foundation::MainQueue::async([text] {
            if (text && text->isActive())
                text->typeIntoText();
        }, this);
    return added;
}

LMHolder *LMThemeController::addObjectForToolbar()
{
    LMHolder *added = addHolder(builtInObjectHolder(), false, [](LMHolder &holder) {
        holder.setPosition({0.5, 0.5});
        if (const std::shared_ptr<LMImageholderModel> model = imageModelOf(holder))
            model->setImageType(2);
    });
    if (!added)
        return nullptr;
    // The image catalogue opens for the new object once it is selected (the selection waits
    // for the next pass as well).
    QPointer<LMBasicImageholderView> object = dynamic_cast<LMBasicImageholderView *>(added);
    platform::foundation::MainQueue::async([object] {
        if (object)
            object->showImageCatalog();
    }, this);
    return added;
}

LMHolder *LMThemeController::addWatermarkForToolbar()
{
    const double ratio = m_aspectRatio;
    LMHolder *added = addHolder(builtInWatermark(), false, [ratio](LMHolder &holder) {
        // A square stands in for the picture's proportions when the holder has no picture model.
        // The real size is read only after the image type is set.
        QSizeF image(1, 1);
        if (const std::shared_ptr<LMImageholderModel> model = imageModelOf(holder)) {
            model->setImageType(2);
            image = model->pictureSize();
        }
        const LMHolderGeometry::Watermark mark = LMHolderGeometry::watermark(ratio, image);
        holder.setPlacementSize(mark.size);
        // The height is read back because the holder may end up with another one than it was
        // given. The position is worked out from the height it has; the computed one serves only
        // while the holder reports no valid size.
        const double height = holder.placementSize().isValid() ? holder.placementSize().height() : mark.size.height();
        holder.setPosition(LMHolderGeometry::watermarkPosition(mark, ratio, height));
    });
    if (!added)
        return nullptr;
    // Set after the holder has been inserted, so undo is switched off once more. Otherwise adding
    // a watermark would take the person two steps to undo.
    added->setUndoEnabled(false);
    added->setProportional(true);
    added->setUndoEnabled(true);
    return added;
}

// The way in for holders read from a description. Unlike addHolder() it records no undo step,
// leaves the protection as the settings have it, selects nothing and does not ask for room, as
// readDescription() has counted the holders before.
LMHolder *LMThemeController::addPlaceHolderWithSettings(const QVariantMap &settings, const QString &bundle)
{
    std::shared_ptr<LMHolder> holder = makeHolder(settings, bundle);
    insertHolder(holder, fixed + static_cast<qsizetype>(m_holders.size()));
    return holder.get();
}

// Rows count the fixed ones at the top of the list, the holders' own indexes do not. The row is
// clamped: with three holders, fixed + 7 inserts at index 3, the end, and a row below fixed
// inserts at 0. m_holders and m_models must keep the same length and order, as modelOf() uses one
// index for both.
void LMThemeController::insertHolder(const std::shared_ptr<LMHolder> &holder, qsizetype row)
{
    const qsizetype position = std::clamp<qsizetype>(row - fixed, 0, static_cast<qsizetype>(m_holders.size()));
    m_holders.insert(m_holders.begin() + position, holder);
    m_models.insert(m_models.begin() + position, holder->holderState());
    reorderPlaceholders();
}

// The target is the place the holder has afterwards, counted with it already taken out. From A B C
// D, moving index 0 to index 2 first leaves B C D and then gives B C A D. An unknown source row,
// or a move onto itself, changes nothing.
void LMThemeController::moveHolder(qsizetype fromRow, qsizetype toRow)
{
    const qsizetype count = static_cast<qsizetype>(m_holders.size());
    const qsizetype from = fromRow - fixed;
    const qsizetype to = std::clamp<qsizetype>(toRow - fixed, 0, count - 1);
    if (from < 0 || from >= count || from == to)
        return;
    std::shared_ptr<LMHolder> holder = m_holders.at(static_cast<size_t>(from));
    m_holders.erase(m_holders.begin() + from);
    m_holders.insert(m_holders.begin() + to, holder);
    std::shared_ptr<LMHolderState> model = m_models.at(static_cast<size_t>(from));
    m_models.erase(m_models.begin() + from);
    m_models.insert(m_models.begin() + to, model);
    reorderPlaceholders();
}

void LMThemeController::placeholderShouldDelete(LMHolder *holder)
{
    const qsizetype row = indexForPlaceholder(holder);
    if (row == notFound) {
        Log::warning(QStringLiteral("Trying to delete Placeholder that is not on list: %1")
                         .arg(QString::number(reinterpret_cast<quintptr>(holder), 16)));
        return;
    }
    // Remembered now, since the pointer is compared before the holder leaves the lists and acted
    // on after.
    const bool wasSelected = holder == m_selectedHolder;
    // The holder may be a default holder, or kept by a row until the list lets it go, and so
    // outlive its row; it leaves the canvas at once.
    const std::shared_ptr<LMHolder> removed = m_holders[size_t(row - fixed)];
    m_holders.erase(m_holders.begin() + (row - fixed));
    m_models.erase(m_models.begin() + (row - fixed));
    // Taking away the parent matters as much as hiding: a holder that lives on in a default slot
    // would otherwise go down with the canvas when that is deleted. Holders that are no widgets,
    // or are not on this canvas, need neither.
    if (auto *placed = dynamic_cast<LMPlaceholderView *>(removed.get()); placed && placed->parentWidget() == m_canvasView) {
        placed->hide();
        placed->setParent(nullptr);
    }
    if (wasSelected) {
        // Cleared before the notification goes out, so that an observer asking the theme for its
        // selection no longer finds the removed holder.
        m_selectedHolder = nullptr;
        NotificationCenter::defaultCenter().post(selectedHolderRemovedNotification, this);
    }
    reorderPlaceholders();
}

// Every change of the list ends here. A holder's index is its place in m_holders, so all are
// renumbered after an insertion, a move or a removal, and then the canvas and the list follow.
void LMThemeController::reorderPlaceholders()
{
    for (size_t index = 0; index < m_holders.size(); ++index)
        m_holders[index]->setIndex(static_cast<int>(index));
    refreshView();
}

// Gives the row in the holder list, not the index: the second holder is at fixed + 1. Callers
// subtract fixed before they reach into m_holders or m_models. A holder that is only a default one
// gives notFound.
qsizetype LMThemeController::indexForPlaceholder(const LMHolder *holder) const
{
    const auto found = std::find_if(m_holders.begin(), m_holders.end(),
                                    [holder](const std::shared_ptr<LMHolder> &entry) { return entry.get() == holder; });
    return found == m_holders.end() ? notFound : fixed + (found - m_holders.begin());
}

int LMThemeController::featuresForHolder(const LMHolder &holder)
{
    return holder.isTextHolder() ? textHolderFeatures : imageHolderFeatures;
}

// For example 50 becomes 20 and 0.01 becomes 0.05, while zero, negative, infinite and undefined
// values leave the old ratio. Only the number is stored here; buildCanvasView() passes it to the
// canvas and its container.
void LMThemeController::setAspectRatio(double ratio)
{
    // A canvas has a shape: no ratio of zero, below or beyond any picture's.
    if (std::isfinite(ratio) && ratio > 0)
        m_aspectRatio = std::clamp(ratio, 0.05, 20.0);
}

void LMThemeController::setIsProtected(bool isProtected)
{
    m_isProtected = isProtected;
    // Checking the button fires its toggled signal, which writes the same value into m_isProtected
    // again, so this does not go round in a circle.
    if (m_view) {
        if (auto *lock = m_view->findChild<QAbstractButton *>(QStringLiteral("lockButton")))
            lock->setChecked(isProtected);
    }
}

// Looks among the listed holders first, then takes the canvas, be it the view or the kept holder,
// then the two default holders, which carry their own state. Null means that the holder does not
// belong to this theme.
std::shared_ptr<LMHolderState> LMThemeController::modelOf(const LMHolder *holder) const
{
    const qsizetype row = indexForPlaceholder(holder);
    if (row != notFound)
        return m_models.at(static_cast<size_t>(row - fixed));
    if (holder && (holder == canvasHolder() || holder == m_canvas.get()))
        return m_canvasModel;
    const bool ownHolder = holder && (holder == m_markedImageholder.get() || holder == m_markedTextholder.get());
    return ownHolder ? holder->holderState() : nullptr;
}

std::shared_ptr<LMImageholderModel> LMThemeController::imageModelOf(const LMHolder &holder)
{
    return std::dynamic_pointer_cast<LMImageholderModel>(holder.holderState());
}

// The model writes the description whenever the theme knows one, and the holder itself only as a
// last resort. In that case a caller that gives no place for resources gets no images either, as
// there would be nowhere to put them.
QVariantMap LMThemeController::descriptionOf(LMHolder &holder, QVariantMap *resources, bool suppressImages) const
{
    if (const std::shared_ptr<LMHolderState> model = modelOf(&holder))
        return model->completeDescription(resources, suppressImages);
    QVariantMap scratch;
    return holder.saveDictionaryWithResources(resources ? *resources : scratch, resources ? suppressImages : true);
}

// Notifications carry plain pointers. The owning pointer has to be looked up, because a new shared
// pointer made from a plain one would become a second owner and delete the holder twice.
std::shared_ptr<LMHolder> LMThemeController::sharedHolder(LMHolder *holder) const
{
    for (const std::shared_ptr<LMHolder> &entry : m_holders) {
        if (entry.get() == holder)
            return entry;
    }
    return nullptr;
}

void LMThemeController::setMarked(std::shared_ptr<LMHolder> &slot, const std::shared_ptr<LMHolder> &holder,
                                  const QString &actionName,
                                  void (LMThemeController::*setter)(const std::shared_ptr<LMHolder> &))
{
    // Marking the same holder again must not leave an empty undo step.
    if (slot == holder)
        return;
    const std::shared_ptr<LMHolder> previous = slot;
    // The step holds the previous holder by shared pointer, so it stays alive for as long as it
    // can be brought back. Undoing runs the same setter, which registers the opposite step and so
    // provides redo.
    if (m_undoManager) {
        m_undoManager->registerUndo(this, [this, previous, setter] { (this->*setter)(previous); });
        m_undoManager->setActionName(QVXExtension::localized(actionName));
    }
    // The old holder is announced as unmarked while the slot still holds it, the new one as marked
    // only once the slot has it. The list is refreshed last, when the slot is final.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    if (previous)
        center.post(unMarkEntryNotification, static_cast<const void *>(previous.get()));
    slot = holder;
    if (holder)
        center.post(markEntryNotification, static_cast<const void *>(holder.get()));
    refreshView();
}

void LMThemeController::setMarkedImageholder(const std::shared_ptr<LMHolder> &holder)
{
    setMarked(m_markedImageholder, holder, QStringLiteral("Default Image"), &LMThemeController::setMarkedImageholder);
}

void LMThemeController::setMarkedTextholder(const std::shared_ptr<LMHolder> &holder)
{
    setMarked(m_markedTextholder, holder, QStringLiteral("Default Text"), &LMThemeController::setMarkedTextholder);
}

// Only a holder on the list can be marked this way. Its kind picks the slot, so one image and one
// text can be the default at the same time.
void LMThemeController::entryMarked(LMHolder *holder)
{
    const std::shared_ptr<LMHolder> shared = sharedHolder(holder);
    if (!shared) {
        Log::warning(QStringLiteral("Unknown object marked %1").arg(QString::number(reinterpret_cast<quintptr>(holder), 16)));
        return;
    }
    if (shared->isTextHolder())
        setMarkedTextholder(shared);
    else
        setMarkedImageholder(shared);
}

// Unmarking does not leave the slot empty: a detached copy takes the holder's place. New elements
// keep the same look, and later changes to the holder on the canvas no longer reach the default.
void LMThemeController::enrtryUnMarked(LMHolder *holder)
{
    // The copy takes the picture itself: a photo not saved yet is in no package to be read from.
    const auto detachedCopy = [this](LMHolder &original) {
        QVariantMap scratch;
        QVariantMap description = descriptionOf(original, &scratch, true);
        if (const std::shared_ptr<LMHolderState> model = modelOf(&original)) {
            // The first description is made with images suppressed. These two entries are then
            // taken over from what the model holds in memory, where it has them.
            const QVariantMap inMemory = model->describe(nullptr, false);
            for (const QString &key : {QStringLiteral("image"), QStringLiteral("image.location")}) {
                if (inMemory.contains(key))
                    description.insert(key, inMemory.value(key));
            }
        }
        return detachedHolder(description);
    };
    if (holder && holder == m_markedImageholder.get())
        setMarkedImageholder(detachedCopy(*holder));
    else if (holder && holder == m_markedTextholder.get())
        setMarkedTextholder(detachedCopy(*holder));
    else
        Log::warning(QStringLiteral("Unmarked entry is neitehr Image nor Text"));
    NotificationCenter::defaultCenter().post(unMarkEntryNotification, static_cast<const void *>(holder));
}

// Gathers the files already in the package, hidden ones included, and the names the holders use
// now. The second part covers images chosen since the last save, which are not yet files. Values
// that are not strings are passed over.
QStringList LMThemeController::namesInUse()
{
    QStringList names = QDir(m_loadBundle).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const std::shared_ptr<LMHolder> &holder : m_holders) {
        QVariantMap scratch;
        const QVariantMap description = descriptionOf(*holder, &scratch, true);
        for (const QString &key : {QStringLiteral("image.name"), QStringLiteral("overlay.image")}) {
            if (description.value(key).typeId() == QMetaType::QString)
                names.append(description.value(key).toString());
        }
    }
    return names;
}

QString LMThemeController::imageNameFor(const QString &name)
{
    // A plain file name that already has the user image type was given by this method before.
    // Keeping it stops an image from getting a new number each time it passes through.
    if (QFileInfo(name).fileName() == name && QVXExtension::resourceInfo(name).type == userImageType)
        return name;
    const QString extension = QFileInfo(name).suffix();
    // The stored counter may lag behind names already given (an older writer, a copied file):
    // a taken name would keep the old file on saving and lose the new image.
    const QStringList taken = namesInUse();
    QString candidate;
    // With the counter at 7, "photo.png" becomes the type followed by "#007#UserImage.png", and
    // the counter moves to 8. If that name is taken, 008 is tried and the counter ends at 9. Three
    // digits are the least, so 1234 is written in full. The counter moves on for every try, so no
    // number is offered twice.
    do {
        candidate = QStringLiteral("%1#%2#UserImage.%3")
                        .arg(userImageType)
                        .arg(m_maxImageNumber, 3, 10, QLatin1Char('0'))
                        .arg(extension);
        ++m_maxImageNumber;
    } while (taken.contains(candidate));
    return candidate;
}

void LMThemeController::addPlaceholder(const LMHolder *holder, QVariantMap &description, const QString &key,
                                       QVariantMap &resources)
{
    // An empty slot writes no key at all, and the next load falls back to the built-in holder.
    if (!holder)
        return;
    const qsizetype row = indexForPlaceholder(holder);
    if (row != notFound) {
        description.insert(key, static_cast<qulonglong>(row - fixed));
        return;
    }
    // A detached default holder is written out whole. Its images are asked for even when the save
    // around it suppresses them, because this call does not take over that choice.
    description.insert(key, descriptionOf(*const_cast<LMHolder *>(holder), &resources, false));
}

// Every holder and the canvas add their files to the resources as they are described. The list
// under "Resources" is therefore read and completed only at the end; read earlier, it would miss
// entries.
QVariantMap LMThemeController::saveDescriptionWithResources(QVariantMap &resources, bool suppressImages)
{
    QVariantMap description;
    QVariantList placeholders;
    for (const std::shared_ptr<LMHolder> &holder : m_holders)
        placeholders.append(descriptionOf(*holder, &resources, suppressImages));
    description.insert(QStringLiteral("Placeholders"), placeholders);
    description.insert(QStringLiteral("ThemeProtected"), m_isProtected);
    // The canvas's model writes it as every holder's does: its picture, effects, turn and field
    // of view as they are now.
    QVariantMap canvas = descriptionOf(*canvasHolder(), &resources, suppressImages);
    // Written over whatever the canvas's model put under this key: the theme's own ratio is the
    // one that counts.
    canvas.insert(QStringLiteral("aspectRatio"), m_aspectRatio);
    description.insert(QStringLiteral("CanvasSetting"), canvas);
    description.insert(QStringLiteral("ToolbarOpen"), m_toolbarOpen);
    if (const QString text = descriptionString(); !text.isEmpty())
        description.insert(QStringLiteral("Description"), text);
    description.insert(QStringLiteral("MaxImageNumber"), static_cast<qulonglong>(m_maxImageNumber));
    addPlaceholder(m_markedImageholder.get(), description, QStringLiteral("DefaultImageholder"), resources);
    addPlaceholder(m_markedTextholder.get(), description, QStringLiteral("DefaultTextholder"), resources);
    // The effects' own files go into the package's "Resources" folder; listing them lets the
    // next load bring them back to where the effects look for them.
    // The files the package brought stay with it too: a holder kept as it was read cannot name
    // the files its effects use.
    QStringList extra = resources.value(QStringLiteral("Resources")).toStringList();
    // Merged without duplicates, since a holder may already have listed a file that also came with
    // the package.
    for (const QString &entry : std::as_const(m_extraResources)) {
        if (!extra.contains(entry))
            extra.append(entry);
    }
    if (!extra.isEmpty()) {
        resources.insert(QStringLiteral("Resources"), extra);
        description.insert(QStringLiteral("Resources"), extra);
    }
    return description;
}

// Built on the first call and kept from then on. The classes are registered before the interface
// file is loaded, as the loader has to know them by then. A theme that is only rendered or saved
// never needs to come here.
QWidget *LMThemeController::view()
{
    if (m_view)
        return m_view;
    platform::controls::registerContainerClasses();
    platform::controls::registerControlClasses();
    registerInterfaceKitClasses();
    platform::appkit::InterfaceLoader loader;
    m_view = loader.loadInterface(QStringLiteral("LMThemeController"));
    // An empty widget still gives the caller something to show. The lookups by name below then
    // find nothing, and the parts that depend on them are skipped.
    if (!m_view)
        m_view = new QWidget;
    setUpHolderList();
    loadCanvasSettings();
    // The canvas takes the room a growing window gives; the list keeps the width the person set.
    platform::controls::SplitterMemory::attach(m_view->findChild<QSplitter *>(QStringLiteral("splitter")),
                                               QStringLiteral("DocumentListWidth"), defaultListWidth);
    // The views are nested from back to front: the area holds the backdrop, that the shadow, that
    // the aspect container, and the canvas comes innermost. Their object names matter, as
    // buildCanvasView() finds the container and the backdrop by them.
    if (QWidget *area = m_view->findChild<QWidget *>(QStringLiteral("canvas"))) {
        auto *layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
        // The canvas's dimmed and blurred picture fills the area behind the shadow and the canvas.
        auto *backdrop = new VXImageView(area);
        backdrop->setObjectName(QStringLiteral("backgroundView"));
        backdrop->setGravity(VXImageView::fill);
        layout->addWidget(backdrop);
        auto *backdropLayout = new QVBoxLayout(backdrop);
        backdropLayout->setContentsMargins(0, 0, 0, 0);
        auto *shadow = new LMShadowView(backdrop);
        shadow->setObjectName(QStringLiteral("shadowView"));
        shadow->setContext(this);
        backdropLayout->addWidget(shadow);
        auto *aspect = new LMAspectRatioView(shadow);
        aspect->setObjectName(QStringLiteral("aspectRatioView"));
        m_windowController = new LMWindowController(this);
        m_windowController->setTheme(this);
        m_windowController->setContainerView(area);
        m_windowController->setPlaceholderList(m_list);
        m_windowController->setTopShadow(m_view->findChild<QWidget *>(QStringLiteral("topShadow")));
        m_windowController->setPlaceholderScrollView(
            m_view->findChild<platform::controls::ScrollView *>(QStringLiteral("placeholderScrollView")));
        // Called once the controller has its container, list, shadow and scroll view. The canvas
        // follows afterwards, because buildCanvasView() hands it to this controller and needs the
        // aspect container to be in place.
        m_windowController->awakeFromNib();
        buildCanvasView();
    }
    if (auto *lock = m_view->findChild<QAbstractButton *>(QStringLiteral("lockButton"))) {
        // The state is set before the signal is connected, so that showing the stored value does
        // not count as a click.
        lock->setChecked(m_isProtected);
        connect(lock, &QAbstractButton::toggled, this, [this](bool on) { m_isProtected = on; });
    }
    m_view->installEventFilter(this);
    refreshView();
    return m_view;
}

void LMThemeController::viewDidAppear()
{
    auto *hints = m_view ? m_view->findChild<platform::controls::TextField *>(QStringLiteral("hintsTF")) : nullptr;
    if (!hints)
        return;
    // The view may be shown many times. The former hint controller goes first, so that there is
    // only one at work for the window.
    if (m_hintController)
        m_hintController->removeHintController();
    m_hintController = VXHintController::addHintConrollerForWindow(hints->window(), hints);
}

// The canvas's settings come with the canvas's interface file; they stand in the sidebar under
// the holder list, and the canvas made for each theme is given their description field.
void LMThemeController::loadCanvasSettings()
{
    auto *sidebar = m_view->findChild<QVBoxLayout *>(QStringLiteral("sidebarLayout"));
    if (!sidebar)
        return;
    LMCanvasView::registerInterfaceClass();
    platform::appkit::InterfaceLoader loader;
    // The whole canvas interface is loaded just for its settings. Inserting them into the sidebar
    // gives them a new parent, so they survive when the rest is deleted at the end of this method.
    const std::unique_ptr<QWidget> canvasInterface(loader.loadInterface(QStringLiteral("LMCanvasView")));
    QWidget *settings = canvasInterface ? canvasInterface->findChild<QWidget *>(QStringLiteral("canvasSettings")) : nullptr;
    if (!settings)
        return;
    // Found once and kept, as it outlives each canvas: buildCanvasView() gives the same field to
    // every new one.
    m_descriptionView = settings->findChild<platform::controls::TextView *>(QStringLiteral("descriptionView"));
    // The holder list keeps the height the settings leave.
    sidebar->insertWidget(1, settings);
    sidebar->setStretch(0, 1);
    settings->show();
}

// The way from the theme to the window: the controller is told what to select. A holder that is no
// image holder view arrives there as null, while m_selectedHolder still points to it.
void LMThemeController::selectPlaceholder(LMHolder *holder)
{
    m_selectedHolder = holder;
    if (m_windowController)
        m_windowController->setSelectedView(dynamic_cast<LMBasicImageholderView *>(holder));
}

// The way back, when the selection changed in the views. It only takes note and does not call the
// window controller, so the two cannot call each other in a circle.
void LMThemeController::selectionDidChange(LMBasicImageholderView *view)
{
    m_selectedHolder = view;
}

bool LMThemeController::eventFilter(QObject *watched, QEvent *event)
{
    // The view is watched for being shown, the holder list's scroll view for its size.
    if (watched == m_view) {
        if (event->type() == QEvent::Show)
            viewDidAppear();
    } else if (event->type() == QEvent::Resize && m_list) {
        // The rows are laid out for the new size at once, without animation, so that they keep up
        // with a divider or window being dragged. The event itself is passed on in every case.
        m_list->updateListLayout(VXListView::immediate);
    }
    return QObject::eventFilter(watched, event);
}

// Read from the model and not from the canvas view, so it works for a theme that has no view.
QString LMThemeController::descriptionString() const
{
    return m_canvasModel->descriptionText();
}

LMCanvasView *LMThemeController::canvasView() const
{
    return m_canvasView;
}

std::shared_ptr<LMImageholderModel> LMThemeController::canvasModel() const
{
    return m_canvasModel;
}

VXListView *LMThemeController::placeholderList() const
{
    return m_list;
}

LMWindowController *LMThemeController::windowController() const
{
    return m_windowController;
}

// A new canvas for every loaded description, so that nothing of the previous theme stays on it.
void LMThemeController::buildCanvasView()
{
    // Both loading and view() call this, in either order. Without a view there is nothing to build
    // into, and the call that comes once the view stands does the work.
    auto *aspect = m_view ? m_view->findChild<LMAspectRatioView *>(QStringLiteral("aspectRatioView")) : nullptr;
    if (!aspect)
        return;
    // The canvas row must not outlive the canvas it shows.
    clearHolderList();
    delete m_canvasView.data();
    auto *canvas = new LMCanvasView(aspect, m_canvasModel);
    canvas->setObjectName(QStringLiteral("canvasView"));
    // Undo stays off while the canvas takes in its stored values; otherwise merely opening a
    // document would give the person steps to undo.
    canvas->setUndoEnabled(false);
    // The aspect container keeps the margin; the canvas fills it.
    canvas->setMargin({0, 0});
    // The package is set before the dictionary is read, and the ratio after it, so that the
    // theme's checked value wins over the one in the setting.
    canvas->setBundle(m_loadBundle);
    canvas->setupWithDictionary(m_canvasSetting);
    canvas->setAspectRatio(m_aspectRatio);
    canvas->setDescriptionView(m_descriptionView);
    canvas->setBackgroundView(m_view->findChild<VXImageView *>(QStringLiteral("backgroundView")));
    canvas->setUndoEnabled(true);
    // Only after reading: the stored picture keeps its name and takes no new one from the theme.
    canvas->setTheme(this);
    m_canvasView = canvas;
    aspect->setAspectRatio(m_aspectRatio);
    // A ratio typed into the canvas's settings, or its undo, is the document's ratio, which is
    // saved and exported and shapes the canvas's place in the window.
    connect(canvas, &LMBasicImageholderView::valueChanged, this, [this, canvas](const QString &key) {
        // The comparison ends the exchange: once the theme has the new ratio, a further report of
        // the same value does nothing. The canvas is both sender and captured pointer, so the
        // connection ends with it.
        if (key == QStringLiteral("aspectRatio") && canvas->aspectRatio() != m_aspectRatio)
            changeCanvasAspectRatio(canvas->aspectRatio());
    });
    canvas->show();
    if (m_windowController)
        m_windowController->setCanvas(canvas);
    placeHoldersOnCanvas();
    showLoadingView();
}

void LMThemeController::placeHoldersOnCanvas()
{
    if (!m_canvasView)
        return;
    // May run on every refresh, since holders already on this canvas are skipped. Holders that are
    // no placeholder views have nothing to show and are passed over.
    for (const std::shared_ptr<LMHolder> &holder : m_holders) {
        auto *placed = dynamic_cast<LMPlaceholderView *>(holder.get());
        if (!placed || placed->parentWidget() == m_canvasView)
            continue;
        // The widget belongs to the shared pointer in m_holders and not to its parent. The
        // property says so to the canvas and is set before the widget becomes its child.
        placed->setProperty(LMCanvasView::sharedOwnerProperty, true);
        // Changing a widget's parent hides it, so it has to be shown again afterwards.
        placed->setParent(m_canvasView);
        placed->show();
    }
    // Needed even when nothing new was placed: after a move the same widgets are there and only
    // their order has changed.
    m_canvasView->reorderPlaceholder();
}

// The one place where the view catches up with the holders; without a view it does nothing. While
// m_listShowsChange is set, the list's rows are left alone and only the canvas is brought up to
// date.
void LMThemeController::refreshView()
{
    if (!m_view)
        return;
    placeHoldersOnCanvas();
    if (!m_listShowsChange)
        fillHolderList();
}

