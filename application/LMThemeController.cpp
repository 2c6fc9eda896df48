#include "application/LMThemeController.h"

#include "application/LMDescriptionValues.h"
#include "application/LMExportController.h"
#include "application/LMExtraResources.h"
#include "application/LMHolder.h"
#include "application/LMAspectRatioView.h"
#include "application/LMBasicImageholderView.h"
#include "application/LMCanvasView.h"
#include "application/LMHolderGeometry.h"
#include "application/LMHolderMerge.h"
#include "application/LMKeptHolder.h"
#include "application/LMMainMenu.h"
#include "application/LMMiniToolbar.h"
#include "application/LMListEntry.h"
#include "application/LMPasteboardPhoto.h"
#include "application/LMPlaceholderFactory.h"
#include "application/LMPlaceholderView.h"
#include "application/LMShadowView.h"
#include "application/LMTextholderView.h"
#include "application/LMWindowController.h"

#include "library/help/VXImagePreviewer.h"
#include "library/foundation/VXFontLoader.h"
#include "library/interface/VXHintController.h"
#include "library/resources/BundleImageLookup.h"
#include "library/foundation/ImageRecipeBitmaps.h"
#include "library/resources/LocalizedText.h"
#include "library/resources/ResourceIdentifier.h"
#include "library/panels/InterfaceKitClasses.h"
#include "library/foundation/VXAlert.h"
#include "library/foundation/VXBundleManager.h"
#include "library/controls/VXLineView.h"
#include "library/foundation/VXTempCleaner.h"
#include "library/effects/VX3DGLRenderer.h"
#include "library/effects/VX3DPictureRenderer.h"
#include "library/effects/VXEffectsCatalog.h"
#include "library/browsers/VXImageView.h"
#include "library/browsers/VXListView.h"
#include "library/browsers/VXListViewDelegate.h"
#include "library/browsers/VXRowView.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/Menu.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/controls/TextField.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/LayoutConstraint.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/SplitterMemory.h"
#include "platform/controls/TextView.h"
#include "platform/controls/WindowUndo.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PrivateTemporaryDirectory.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UndoManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/Filter.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QEvent>
#include <QVBoxLayout>
#include <QPainter>
#include <QSplitter>
#include <QWidget>

#include <algorithm>
#include <cmath>

using platform::foundation::Bundle;
using platform::foundation::Log;
using platform::foundation::NotificationCenter;
namespace Values = LMDescriptionValues;

namespace {

const QString userImageType = QStringLiteral("QRX-I");
// The holder list's width in a new window, until the person drags the divider.
constexpr int defaultListWidth = 300;

// The descriptions that stand in for missing default holders.
QVariantMap builtInImageHolder()
{
    return {{QStringLiteral("image.name"), QStringLiteral("NoImage")}};
}

QVariantMap builtInTextHolder()
{
    return {{QStringLiteral("text"), QStringLiteral("Text")}, {QStringLiteral("size.height"), 0.2}};
}

// Whether the package lies inside the program's own resources, by whole path components.
bool isInsideApplication(const QString &packagePath)
{
    const QString resources = QFileInfo(Bundle::main().path()).canonicalFilePath();
    const QString package = QFileInfo(packagePath).canonicalFilePath();
    return !resources.isEmpty() && package.startsWith(resources + QLatin1Char('/'));
}

}  // namespace

LMThemeController::LMThemeController()
    : m_loadBundle(blankWidescreenTemplate())
    , m_canvas(std::make_unique<LMKeptHolder>())
{
    // The fonts the templates name come with the program (once per process).
    VXFontLoader::loadFontsBundle();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const auto markedHolder = [](const platform::foundation::Notification &notification) {
        return notification.userInfo().value(markedHolderKey).value<LMHolder *>();
    };
    center.addObserver(shouldMarkEntryNotification, this,
                       [this, markedHolder](const auto &notification) { entryMarked(markedHolder(notification)); }, this);
    center.addObserver(shouldUnMarkEntryNotification, this,
                       [this, markedHolder](const auto &notification) { enrtryUnMarked(markedHolder(notification)); }, this);
}

LMThemeController::~LMThemeController()
{
    if (m_hintController)
        m_hintController->removeHintController();
    m_markedImageholder.reset();
    m_markedTextholder.reset();
    m_holders.clear();
    delete m_view.data();
}

QString LMThemeController::blankWidescreenTemplate()
{
    return Bundle::main().pathForResource(QStringLiteral("Blank - Widescreen"), QStringLiteral("Quorvanta")).value_or(QString());
}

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
    const qsizetype holders = description->value(QStringLiteral("Placeholders")).toList().size();
    if (holders > maximumHolderCount) {
        *problem = QVXExtension::localized(QStringLiteral("It has %1 placeholders, more than the %2 a document may have."))
                       .arg(holders)
                       .arg(maximumHolderCount);
        return std::nullopt;
    }
    return description;
}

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
    m_loadBundle = packagePath;
    m_extraResources =
        LMExtraResources::copyIntoTemporaryFolder(packagePath, Values::texts(description, QStringLiteral("Resources")));
    if (m_undoManager)
        m_undoManager->disableUndoRegistration();
    loadThemeDescription(description);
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

void LMThemeController::clearTheme()
{
    m_selectedHolder = nullptr;
    m_markedImageholder.reset();
    m_markedTextholder.reset();
    m_holders.clear();
}

void LMThemeController::loadThemeDescription(const QVariantMap &description)
{
    clearTheme();
    const QVariantMap canvasSetting = Values::dictionary(description, QStringLiteral("CanvasSetting")).value_or(QVariantMap());
    if (std::optional<double> ratio = Values::number(canvasSetting, QStringLiteral("aspectRatio")))
        setAspectRatio(*ratio);

    const QString stored = Values::text(description, QStringLiteral("Description")).value_or(QString());
    m_descriptionString = isInsideApplication(m_loadBundle)
                              ? QVXExtension::localizedForBundle(QFileInfo(m_loadBundle).completeBaseName()
                                                                     + QStringLiteral(".Description"),
                                                                 nullptr, QStringLiteral("Themes"))
                              : stored;
    if (isInsideApplication(m_loadBundle) && m_descriptionString.endsWith(QStringLiteral(".Description")))
        m_descriptionString = stored;

    m_canvas->setBundle(m_loadBundle);
    m_canvas->setupWithDictionary(canvasSetting);
    m_canvasSetting = canvasSetting;
    buildCanvasView();
    m_isProtected = Values::flag(description, QStringLiteral("ThemeProtected")).value_or(true);
    if (std::optional<double> number = Values::number(description, QStringLiteral("MaxImageNumber")))
        m_maxImageNumber = static_cast<quint64>(std::clamp(*number, 1.0, 1e15));

    for (const QVariantMap &settings : Values::dictionaries(description, QStringLiteral("Placeholders")))
        addPlaceHolderWithSettings(settings, m_loadBundle);

    applyDefaultHolder(description, QStringLiteral("DefaultImageholder"), builtInImageHolder(),
                       &LMThemeController::setMarkedImageholder);
    applyDefaultHolder(description, QStringLiteral("DefaultTextholder"), builtInTextHolder(),
                       &LMThemeController::setMarkedTextholder);
    if (Values::flag(description, QStringLiteral("ToolbarOpen")).value_or(false))
        m_toolbarOpen = true;
    forgetUndoSteps();
    refreshView();
    emit themeChanged();
}

void LMThemeController::applyDefaultHolder(const QVariantMap &description, const QString &key, const QVariantMap &builtIn,
                                           void (LMThemeController::*setter)(const std::shared_ptr<LMHolder> &))
{
    const Values::DefaultHolder stored = Values::defaultHolder(description, key, static_cast<int>(m_holders.size()));
    if (stored.index)
        (this->*setter)(m_holders.at(static_cast<size_t>(*stored.index)));
    else
        (this->*setter)(detachedHolder(stored.description.value_or(builtIn)));
}

std::shared_ptr<LMHolder> LMThemeController::detachedHolder(const QVariantMap &description)
{
    return LMPlaceholderFactory::placeholderWithSettings(description, m_loadBundle, this);
}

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

namespace {

// A default holder's description as a copy in memory: image holders give their image objects.
QVariantMap copiedDescription(LMHolder *holder, const QVariantMap &builtIn)
{
    if (!holder)
        return builtIn;
    if (auto *imageHolder = dynamic_cast<LMBasicImageholderView *>(holder))
        return imageHolder->saveDictionary();
    QVariantMap ignored;
    return holder->saveDictionaryWithResources(ignored, true);
}

}  // namespace

bool LMThemeController::roomForAnotherHolder() const
{
    if (static_cast<qsizetype>(m_holders.size()) < maximumHolderCount)
        return true;
    VXRunAlert(QStringLiteral("Cannot add placeholder"),
               QVXExtension::localized(QStringLiteral("A document has at most %1 placeholders.")).arg(maximumHolderCount));
    return false;
}

LMHolder *LMThemeController::addHolder(const QVariantMap &description, bool selectAtOnce,
                                       const std::function<void(LMHolder &)> &start)
{
    if (!roomForAnotherHolder())
        return nullptr;
    std::shared_ptr<LMHolder> holder = LMPlaceholderFactory::placeholderWithSettings(description, m_loadBundle, this);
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
    return addHolder(copiedDescription(m_markedImageholder.get(), builtInImageHolder()), true, [](LMHolder &holder) {
        if (auto *imageHolder = dynamic_cast<LMBasicImageholderView *>(&holder)) {
            imageHolder->loadImage(nullptr, QStringLiteral("NoImage.jpg"));
            imageHolder->setImageType(0);
        }
        holder.setPosition({0.5, 0.5});
    });
}

LMHolder *LMThemeController::addTextForToolbar()
{
    return addHolder(copiedDescription(m_markedTextholder.get(), builtInTextHolder()), false,
                     [](LMHolder &holder) { holder.setPosition({0.5, 0.5}); });
}

LMHolder *LMThemeController::addObjectForToolbar()
{
    LMHolder *added = addHolder(builtInObjectHolder(), false, [](LMHolder &holder) {
        holder.setPosition({0.5, 0.5});
        if (auto *imageHolder = dynamic_cast<LMBasicImageholderView *>(&holder))
            imageHolder->setImageType(2);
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
        QSizeF image(1, 1);
        if (auto *imageHolder = dynamic_cast<LMBasicImageholderView *>(&holder)) {
            imageHolder->setImageType(2);
            image = imageHolder->imageExtent().size();
        }
        const LMHolderGeometry::Watermark mark = LMHolderGeometry::watermark(ratio, image);
        holder.setPlacementSize(mark.size);
        const double height = holder.placementSize().isValid() ? holder.placementSize().height() : mark.size.height();
        holder.setPosition(LMHolderGeometry::watermarkPosition(mark, ratio, height));
    });
    if (!added)
        return nullptr;
    added->setUndoEnabled(false);
    added->setProportional(true);
    added->setUndoEnabled(true);
    return added;
}

LMHolder *LMThemeController::addPlaceHolderWithSettings(const QVariantMap &settings, const QString &bundle)
{
    std::shared_ptr<LMHolder> holder = LMPlaceholderFactory::placeholderWithSettings(settings, bundle, this);
    insertHolder(holder, fixed + static_cast<qsizetype>(m_holders.size()));
    return holder.get();
}

void LMThemeController::insertHolder(const std::shared_ptr<LMHolder> &holder, qsizetype row)
{
    const qsizetype position = std::clamp<qsizetype>(row - fixed, 0, static_cast<qsizetype>(m_holders.size()));
    m_holders.insert(m_holders.begin() + position, holder);
    reorderPlaceholders();
}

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
    const bool wasSelected = holder == m_selectedHolder;
    // The holder may be a default holder, or kept by a row until the list lets it go, and so
    // outlive its row; it leaves the canvas at once.
    const std::shared_ptr<LMHolder> removed = m_holders[size_t(row - fixed)];
    m_holders.erase(m_holders.begin() + (row - fixed));
    if (auto *placed = dynamic_cast<LMPlaceholderView *>(removed.get()); placed && placed->parentWidget() == m_canvasView) {
        placed->hide();
        placed->setParent(nullptr);
    }
    if (wasSelected) {
        m_selectedHolder = nullptr;
        NotificationCenter::defaultCenter().post(selectedHolderRemovedNotification, this);
    }
    reorderPlaceholders();
}

void LMThemeController::reorderPlaceholders()
{
    for (size_t index = 0; index < m_holders.size(); ++index)
        m_holders[index]->setIndex(static_cast<int>(index));
    refreshView();
}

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

void LMThemeController::setAspectRatio(double ratio)
{
    // A canvas has a shape: no ratio of zero, below or beyond any picture's.
    if (std::isfinite(ratio) && ratio > 0)
        m_aspectRatio = std::clamp(ratio, 0.05, 20.0);
}

void LMThemeController::setIsProtected(bool isProtected)
{
    m_isProtected = isProtected;
    if (m_view) {
        if (auto *lock = m_view->findChild<QAbstractButton *>(QStringLiteral("lockButton")))
            lock->setChecked(isProtected);
    }
}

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
    if (slot == holder)
        return;
    const std::shared_ptr<LMHolder> previous = slot;
    if (m_undoManager) {
        m_undoManager->registerUndo(this, [this, previous, setter] { (this->*setter)(previous); });
        m_undoManager->setActionName(QVXExtension::localized(actionName));
    }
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

void LMThemeController::enrtryUnMarked(LMHolder *holder)
{
    const auto detachedCopy = [this](LMHolder &original) {
        QVariantMap scratch;
        return detachedHolder(original.saveDictionaryWithResources(scratch, true));
    };
    if (holder && holder == m_markedImageholder.get())
        setMarkedImageholder(detachedCopy(*holder));
    else if (holder && holder == m_markedTextholder.get())
        setMarkedTextholder(detachedCopy(*holder));
    else
        Log::warning(QStringLiteral("Unmarked entry is neitehr Image nor Text"));
    NotificationCenter::defaultCenter().post(unMarkEntryNotification, static_cast<const void *>(holder));
}

QStringList LMThemeController::namesInUse()
{
    QStringList names = QDir(m_loadBundle).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const std::shared_ptr<LMHolder> &holder : m_holders) {
        QVariantMap scratch;
        const QVariantMap description = holder->saveDictionaryWithResources(scratch, true);
        for (const QString &key : {QStringLiteral("image.name"), QStringLiteral("overlay.image")}) {
            if (description.value(key).typeId() == QMetaType::QString)
                names.append(description.value(key).toString());
        }
    }
    return names;
}

QString LMThemeController::imageNameFor(const QString &name)
{
    if (QFileInfo(name).fileName() == name && QVXExtension::resourceInfo(name).type == userImageType)
        return name;
    const QString extension = QFileInfo(name).suffix();
    // The stored counter may lag behind names already given (an older writer, a copied file):
    // a taken name would keep the old file on saving and lose the new image.
    const QStringList taken = namesInUse();
    QString candidate;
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
    if (!holder)
        return;
    const qsizetype row = indexForPlaceholder(holder);
    if (row != notFound) {
        description.insert(key, static_cast<qulonglong>(row - fixed));
        return;
    }
    description.insert(key, const_cast<LMHolder *>(holder)->saveDictionaryWithResources(resources, false));
}

QVariantMap LMThemeController::saveDescriptionWithResources(QVariantMap &resources, bool suppressImages)
{
    QVariantMap description;
    QVariantList placeholders;
    for (const std::shared_ptr<LMHolder> &holder : m_holders)
        placeholders.append(holder->saveDictionaryWithResources(resources, suppressImages));
    description.insert(QStringLiteral("Placeholders"), placeholders);
    description.insert(QStringLiteral("ThemeProtected"), m_isProtected);
    // The canvas on show writes itself as every holder does: its picture, effects, turn and
    // field of view as they are now. Without a view nothing can change it, and the description
    // read is kept.
    QVariantMap canvas = canvasHolder()->saveDictionaryWithResources(resources, suppressImages);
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

QWidget *LMThemeController::view()
{
    if (m_view)
        return m_view;
    platform::controls::registerContainerClasses();
    platform::controls::registerControlClasses();
    registerInterfaceKitClasses();
    platform::appkit::InterfaceLoader loader;
    m_view = loader.loadInterface(QStringLiteral("LMThemeController"));
    if (!m_view)
        m_view = new QWidget;
    setUpHolderList();
    loadCanvasSettings();
    // The canvas takes the room a growing window gives; the list keeps the width the person set.
    platform::controls::SplitterMemory::attach(m_view->findChild<QSplitter *>(QStringLiteral("splitter")),
                                               QStringLiteral("DocumentListWidth"), defaultListWidth);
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
        m_windowController->awakeFromNib();
        buildCanvasView();
    }
    if (auto *lock = m_view->findChild<QAbstractButton *>(QStringLiteral("lockButton"))) {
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
    const std::unique_ptr<QWidget> canvasInterface(loader.loadInterface(QStringLiteral("LMCanvasView")));
    QWidget *settings = canvasInterface ? canvasInterface->findChild<QWidget *>(QStringLiteral("canvasSettings")) : nullptr;
    if (!settings)
        return;
    m_descriptionView = settings->findChild<platform::controls::TextView *>(QStringLiteral("descriptionView"));
    // The holder list keeps the height the settings leave.
    sidebar->insertWidget(1, settings);
    sidebar->setStretch(0, 1);
    settings->show();
}

// The list fills the width of its scroll view and at least its height, the rows standing at the
// top; a selected row selects its holder in the window.
void LMThemeController::setUpHolderList()
{
    using platform::controls::LayoutConstraint;
    auto *scroll = m_view->findChild<platform::controls::ScrollView *>(QStringLiteral("placeholderScrollView"));
    m_list = m_view->findChild<VXListView *>(QStringLiteral("placeholdersList"));
    if (!scroll || !m_list)
        return;
    m_list->setFixed(fixed);
    m_list->setEntryDenomination(QStringLiteral("Element"));
    LayoutConstraint *width = LayoutConstraint::create(m_list, LayoutConstraint::Attribute::Width,
                                                       LayoutConstraint::Relation::Equal, scroll->contentView(),
                                                       LayoutConstraint::Attribute::Width, 1, 0);
    if (width)
        width->setActive(true);
    m_listDelegate = std::make_shared<VXListViewDelegate>();
    m_listDelegate->listViewWillResize = [scroll](VXListView *, double needed) {
        return std::max(needed, double(scroll->contentView()->height()));
    };
    // The rows stand at the top only while the list is as high as the scroll view shows it.
    scroll->contentView()->installEventFilter(this);
    m_listDelegate->didSelectEntry = [this](VXListView *, VXListEntryView *entry) {
        auto *row = dynamic_cast<LMListEntry *>(entry);
        if (m_windowController)
            m_windowController->setSelectedView(row ? row->imageView() : nullptr);
    };
    m_listDelegate->didMoveEntry = [this](VXListView *, VXListEntryView *, qsizetype from, qsizetype to) { rowMoved(from, to); };
    // A protected holder of a protected theme is not opened from its row either: it shows its
    // lock, whose button unlocks it.
    m_listDelegate->canOpenEntry = [](VXListView *, VXListEntryView *entry) {
        auto *row = dynamic_cast<LMListEntry *>(entry);
        LMBasicImageholderView *holder = row ? row->imageView() : nullptr;
        if (!holder || holder->isEditable())
            return true;
        holder->setShowsLock(true);
        return false;
    };
    // A row opened for a holder selected on the canvas may stand out of sight: it is scrolled into
    // view, its title first.
    m_listDelegate->didOpenEntry = [](VXListView *, VXListEntryView *entry) {
        if (entry)
            platform::controls::ScrollView::scrollRectToVisible(entry, QRectF(entry->rect()));
    };
    m_list->setDelegate(m_listDelegate);

    auto *shadow = new VXImageView(scroll);
    shadow->setObjectName(QStringLiteral("topShadow"));
    shadow->setImageName(QStringLiteral("BentTopShadow"));
    shadow->setGravity(VXImageView::fill);
    shadow->setNoHitTesting(true);
    shadow->setFixedHeight(14);
    LayoutConstraint::activate(
        LayoutConstraint::constraintsWithVisualFormat(QStringLiteral("|[topShadow]|"), {{QStringLiteral("topShadow"), shadow}}));
    shadow->raise();
}

void LMThemeController::selectPlaceholder(LMHolder *holder)
{
    m_selectedHolder = holder;
    if (m_windowController)
        m_windowController->setSelectedView(dynamic_cast<LMBasicImageholderView *>(holder));
}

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
        m_list->updateListLayout(VXListView::immediate);
    }
    return QObject::eventFilter(watched, event);
}

QString LMThemeController::descriptionString() const
{
    return m_canvasView ? m_canvasView->descriptionString() : m_descriptionString;
}

LMCanvasView *LMThemeController::canvasView() const
{
    return m_canvasView;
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
    auto *aspect = m_view ? m_view->findChild<LMAspectRatioView *>(QStringLiteral("aspectRatioView")) : nullptr;
    if (!aspect)
        return;
    // The canvas row must not outlive the canvas it shows.
    clearHolderList();
    delete m_canvasView.data();
    auto *canvas = new LMCanvasView(aspect);
    canvas->setObjectName(QStringLiteral("canvasView"));
    canvas->setUndoEnabled(false);
    // The aspect container keeps the margin; the canvas fills it.
    canvas->setMargin({0, 0});
    canvas->setBundle(m_loadBundle);
    canvas->setupWithDictionary(m_canvasSetting);
    canvas->setAspectRatio(m_aspectRatio);
    canvas->setDescriptionString(m_descriptionString);
    canvas->setDescriptionView(m_descriptionView);
    canvas->setBackgroundView(m_view->findChild<VXImageView *>(QStringLiteral("backgroundView")));
    canvas->setUndoEnabled(true);
    // Only after reading: the stored picture keeps its name and takes no new one from the theme.
    canvas->setTheme(this);
    m_canvasView = canvas;
    aspect->setAspectRatio(m_aspectRatio);
    canvas->show();
    if (m_windowController)
        m_windowController->setCanvas(canvas);
    placeHoldersOnCanvas();
}

void LMThemeController::placeHoldersOnCanvas()
{
    if (!m_canvasView)
        return;
    for (const std::shared_ptr<LMHolder> &holder : m_holders) {
        auto *placed = dynamic_cast<LMPlaceholderView *>(holder.get());
        if (!placed || placed->parentWidget() == m_canvasView)
            continue;
        placed->setProperty(LMCanvasView::sharedOwnerProperty, true);
        placed->setParent(m_canvasView);
        placed->show();
    }
    m_canvasView->reorderPlaceholder();
}

void LMThemeController::refreshView()
{
    if (!m_view)
        return;
    placeHoldersOnCanvas();
    if (!m_listShowsChange)
        fillHolderList();
}

// The rows go and come with the holders as they stand; that is no step the person undoes.
void LMThemeController::changeHolderListUnrecorded(const std::function<void()> &change)
{
    platform::foundation::UndoManager *undo = platform::controls::WindowUndo::undoManager(m_list);
    if (undo)
        undo->disableUndoRegistration();
    m_fillingList = true;
    change();
    m_fillingList = false;
    if (undo)
        undo->enableUndoRegistration();
}

// A row dragged by the person, or put back by the list's undo of that drag: the holders and the
// canvas follow the order the list shows.
void LMThemeController::rowMoved(qsizetype fromRow, qsizetype toRow)
{
    if (m_fillingList)
        return;
    m_listShowsChange = true;
    moveHolder(fromRow, toRow);
    m_listShowsChange = false;
}

void LMThemeController::clearHolderList()
{
    if (m_list)
        changeHolderListUnrecorded([this] { m_list->removeAllListEntries(); });
}

void LMThemeController::fillHolderList()
{
    // Rows made again for a new order keep the selection with its holder; taking the old rows
    // away lets it go on the way.
    const QPointer<LMBasicImageholderView> selected = m_windowController ? m_windowController->selectedView() : nullptr;
    clearHolderList();
    if (!m_list)
        return;
    changeHolderListUnrecorded([this] {
        if (m_canvasView) {
            // The canvas view belongs to the aspect container, not to its row.
            const std::shared_ptr<LMBasicImageholderView> canvas(m_canvasView.data(), [](LMBasicImageholderView *) {});
            m_list->addListEntry(new LMListEntry(canvas, 0));
        }
        for (const std::shared_ptr<LMHolder> &holder : m_holders) {
            auto view = std::dynamic_pointer_cast<LMBasicImageholderView>(holder);
            if (!view)
                continue;
            auto *row = new LMListEntry(view, featuresForHolder(*holder));
            row->rowView()->setIsMarked(holder == m_markedImageholder || holder == m_markedTextholder);
            m_list->addListEntry(row);
        }
    });
    if (m_windowController && selected && m_list->entryForContext(selected)) {
        m_windowController->setSelectedView(selected);
        m_list->setSelectedEntry(m_list->entryForContext(selected));
    }
}

// --- Snapping ---

LMSnapping LMThemeController::snapping() const
{
    std::vector<QPointF> targets;
    targets.reserve(5 * m_holders.size());
    for (const std::shared_ptr<LMHolder> &holder : m_holders) {
        if (const auto *placed = dynamic_cast<const LMPlaceholderView *>(holder.get())) {
            const std::array<QPointF, 5> points = placed->snapPoints();
            targets.insert(targets.end(), points.begin(), points.end());
        }
    }
    return LMSnapping(std::move(targets), m_canvasView ? QSizeF(m_canvasView->size()) : QSizeF());
}

LMSnapping::Result LMThemeController::closest(const QPointF *points, std::size_t count) const
{
    return snapping().closest(points, count);
}

LMSnapTarget LMThemeController::closestSnap(std::span<const QPointF> points)
{
    const LMSnapping::Result result = closest(points.data(), points.size());
    return {QPointF(result.x, result.y), result.indexX, result.indexY};
}

void LMThemeController::duplicateAt(LMPlaceholderView *holder, QPointF position)
{
    duplicate(holder, position);
}

void LMThemeController::copyPlaceholder(LMPlaceholderView *holder)
{
    copyPlaceholder(static_cast<LMHolder *>(holder));
}

void LMThemeController::addSnapsFor(const QPointF *points, std::size_t)
{
    VXLineView *lines = VXLineView::sharedLineSnapView();
    for (const VXLine &line : snapping().guideLines(points))
        lines->addLine(line);
}

void LMThemeController::showSnaps(const QPointF *points, std::size_t count)
{
    if (!m_canvasView || !m_canvasView->parentWidget())
        return;
    VXLineView *lines = VXLineView::sharedLineSnapView();
    QWidget *stage = m_canvasView->parentWidget();
    if (lines->parentWidget() != stage) {
        lines->setFollowsSuperviewSize(false);
        lines->setParent(stage);
        lines->setGeometry(m_canvasView->geometry());
        lines->show();
        // The shared view outlives every window: it leaves with the canvas, before the canvas's
        // container deletes what it holds.
        QObject::disconnect(m_snapGuard);
        m_snapGuard = connect(m_canvasView, &QObject::destroyed, lines, [lines] {
            lines->removeAllLines();
            lines->hide();
            lines->setParent(nullptr);
        });
    }
    lines->raise();
    lines->removeAllLines();
    addSnapsFor(points, count);
}

void LMThemeController::doneSnapping()
{
    VXLineView *lines = VXLineView::sharedLineSnapView();
    if (!m_canvasView || !m_canvasView->parentWidget() || lines->parentWidget() != m_canvasView->parentWidget())
        return;
    QObject::disconnect(m_snapGuard);
    lines->removeAllLines();
    lines->hide();
    lines->setParent(nullptr);
}

// --- Editing commands ---

namespace {

LMBasicImageholderView *imageHolder(LMHolder *holder)
{
    return dynamic_cast<LMBasicImageholderView *>(holder);
}

// The title a holder shows in its row and its settings.
QString settingsTitle(LMHolder *holder)
{
    if (dynamic_cast<LMCanvasView *>(holder) || dynamic_cast<LMKeptHolder *>(holder))
        return LMCanvasView::backgroundTitle();
    if (LMBasicImageholderView *image = imageHolder(holder))
        return image->displayName();
    return QString();
}

// A format with "%@" placeholders filled in order; the values are taken as they are.
QString filled(const QString &format, const QStringList &values)
{
    QString result;
    qsizetype next = 0;
    qsizetype from = 0;
    for (qsizetype at = format.indexOf(QStringLiteral("%@")); at >= 0; at = format.indexOf(QStringLiteral("%@"), from)) {
        result += format.mid(from, at - from) + values.value(next++);
        from = at + 2;
    }
    return result + format.mid(from);
}

QString localizedTip(const QString &key)
{
    return QVXExtension::localized(key);
}

using MenuState = platform::appkit::Menu::State;

void setState(QAction *item, bool on)
{
    platform::appkit::Menu::setState(item, on ? MenuState::On : MenuState::Off);
}

}  // namespace

LMHolder *LMThemeController::canvasHolder() const
{
    if (m_canvasView)
        return m_canvasView.data();
    return m_canvas.get();
}

LMHolder *LMThemeController::selectedHolder() const
{
    // A holder that left the list may be gone: it is compared, never followed.
    if (m_selectedHolder == canvasHolder() || m_selectedHolder == m_canvas.get()
        || indexForPlaceholder(m_selectedHolder) != notFound)
        return m_selectedHolder;
    return nullptr;
}

qsizetype LMThemeController::selectedRow() const
{
    if (!m_selectedHolder)
        return notFound;
    if (m_selectedHolder == canvasHolder() || m_selectedHolder == m_canvas.get())
        return 0;
    return indexForPlaceholder(m_selectedHolder);
}

bool LMThemeController::validateMenuItem(QAction *item)
{
    const QString action = LMMainMenu::commandOf(item);
    LMHolder *holder = selectedHolder();
    const qsizetype row = selectedRow();
    const bool selected = holder && row != notFound;
    const qsizetype count = fixed + static_cast<qsizetype>(m_holders.size());
    auto *image = selected ? imageHolder(holder) : nullptr;
    auto *text = selected ? dynamic_cast<LMTextholderView *>(holder) : nullptr;
    auto *placed = selected ? dynamic_cast<LMPlaceholderView *>(holder) : nullptr;

    // The active text holder answers the menus first.
    if (text && text->isActive() && !text->validateMenuItem(item))
        return false;
    // The canvas is never removed, copied or duplicated.
    static const QStringList holderCommands = {QStringLiteral("deletePlaceholder:"), QStringLiteral("delete:"),
                                               QStringLiteral("copy:"), QStringLiteral("cut:"),
                                               QStringLiteral("duplicate:")};
    if (holderCommands.contains(action))
        return selected && row >= fixed;
    if (action == QStringLiteral("removePlaceholderImage:") || action == QStringLiteral("addEffect:")
        || action == QStringLiteral("addEffectFromMenu:"))
        return image != nullptr;
    if (action == QStringLiteral("moveHolderBackward:") || action == QStringLiteral("moveHolderToBack:"))
        return selected && row >= fixed + 1;
    if (action == QStringLiteral("moveHolderForward:") || action == QStringLiteral("moveHolderToFront:"))
        return selected && row >= fixed && row < count - 1;
    if (action == QStringLiteral("copyAllEffects:"))
        return image && image->canCopyEffects();
    if (action == QStringLiteral("pasteAllEffects:"))
        return image && image->acceptsPasteboard();
    if (action == QStringLiteral("showImageLoadDialog:") || action == QStringLiteral("showImageCatalog:"))
        return image && !text;
    if (action == QStringLiteral("mergePlaceholder:")) {
        const bool enabled = selected && row > fixed;
        if (enabled)
            item->setText(filled(QVXExtension::localized(QStringLiteral("Merge '%@' onto '%@'")),
                                 {settingsTitle(holder), settingsTitle(m_holders.at(static_cast<size_t>(row - fixed - 1)).get())}));
        else
            item->setText(QVXExtension::localized(QStringLiteral("Merge Placeholders")));
        return enabled;
    }
    if (action == QStringLiteral("toggleToolbar:")) {
        setState(item, m_toolbarOpen);
        return true;
    }
    if (action == QStringLiteral("toggleThemeProtection:")) {
        setState(item, !isEditable());
        item->setToolTip(m_toolbarOpen ? localizedTip(QStringLiteral("EditModeIsUnprotectedToolTip")) : QString());
        return true;
    }
    if (action == QStringLiteral("togglePlaceholderProtection:")) {
        setState(item, selected && !holder->isEditable());
        item->setToolTip(selected && !m_isProtected ? localizedTip(QStringLiteral("ThemeIsUnprotectedToolTip")) : QString());
        return selected;
    }
    if (action == QStringLiteral("toggleTextAutoAdapt:")) {
        setState(item, text && text->autoAdjust());
        item->setToolTip(text ? localizedTip(QStringLiteral("TextAudoAdaptToolTip")) : QString());
        return text != nullptr;
    }
    if (action == QStringLiteral("toggleImageholderFlip:")) {
        setState(item, image && image->imageFlipped());
        return image != nullptr;
    }
    if (action == QStringLiteral("toggleContentEditing:")) {
        setState(item, placed && placed->contentEditing());
        return placed != nullptr;
    }
    if (action == QStringLiteral("toggleAutoTransparency:")) {
        setState(item, platform::foundation::UserDefaults::standard().boolForKey(LMWindowController::autoTransparencyKey));
        item->setToolTip(localizedTip(QStringLiteral("AutoTransparencyToolTip")));
        return true;
    }
    if (action == QStringLiteral("paste:"))
        return clipboardHoldsPlaceholder() || clipboardHoldsPhoto();
    return true;
}

void LMThemeController::removePlaceholderImage(QObject *)
{
    if (LMBasicImageholderView *image = imageHolder(selectedHolder()))
        image->removeImage();
}

void LMThemeController::toggleTextAutoAdapt(QObject *)
{
    if (auto *text = dynamic_cast<LMTextholderView *>(selectedHolder()); text && selectedRow() != notFound)
        text->setAutoAdjust(!text->autoAdjust());
}

void LMThemeController::toggleThemeProtection(QObject *)
{
    setIsProtected(!m_isProtected);
}

void LMThemeController::togglePlaceholderProtection(QObject *)
{
    LMBasicImageholderView *image = imageHolder(selectedHolder());
    if (!image || selectedRow() == notFound)
        return;
    if (auto *placed = dynamic_cast<LMPlaceholderView *>(image))
        placed->setIsActive(false);
    image->setIsProtected(!image->isProtected());
}

void LMThemeController::moveSelected(const std::function<bool(qsizetype, qsizetype)> &allowed,
                                     const std::function<qsizetype(qsizetype, qsizetype)> &target)
{
    const qsizetype row = selectedRow();
    const qsizetype count = fixed + static_cast<qsizetype>(m_holders.size());
    if (row == notFound || row < fixed || !allowed(row, count))
        return;
    const qsizetype to = target(row, count);
    moveHolder(row, to);
    if (m_undoManager) {
        m_undoManager->registerUndo(this, [this, row, to] { moveHolder(to, row); });
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Reorder Element")));
    }
}

void LMThemeController::moveHolderToFront(QObject *)
{
    moveSelected([](qsizetype row, qsizetype count) { return row < count - 1; },
                 [](qsizetype, qsizetype count) { return count - 1; });
}

void LMThemeController::moveHolderForward(QObject *)
{
    moveSelected([](qsizetype row, qsizetype count) { return row < count - 1; },
                 [](qsizetype row, qsizetype) { return row + 1; });
}

void LMThemeController::moveHolderBackward(QObject *)
{
    moveSelected([](qsizetype row, qsizetype) { return row > fixed; }, [](qsizetype row, qsizetype) { return row - 1; });
}

void LMThemeController::moveHolderToBack(QObject *)
{
    moveSelected([](qsizetype row, qsizetype) { return row > fixed; }, [](qsizetype, qsizetype) { return fixed; });
}

void LMThemeController::toggleToolbar(QObject *)
{
    openToolbar(!m_toolbarOpen);
}

void LMThemeController::openToolbar(bool open)
{
    // The window's bar animates and tells this controller back; without one the state is all.
    LMMiniToolbar *bar = m_windowController ? m_windowController->toolbar() : nullptr;
    if (bar)
        bar->setIsOpen(open);
    setToolbarOpen(open);
}

void LMThemeController::toolbarChangedFixed(LMMiniToolbar *, bool open)
{
    setToolbarOpen(open);
    // Leaving edit mode lets go of a holder that only edit mode let the person hold.
    if (auto *holder = dynamic_cast<LMBasicImageholderView *>(selectedHolder()); !open && holder && !holder->isEditable())
        holder->setIsActive(false);
}

void LMThemeController::editDescription(QObject *)
{
    openToolbar(true);
    if (!m_canvasView)
        return;
    if (!m_canvasView->isActive())
        m_canvasView->setIsActive(true);
    if (platform::controls::TextView *field = m_canvasView->descriptionView())
        field->setFocus(Qt::OtherFocusReason);
}

void LMThemeController::toggleContentEditing(QObject *)
{
    if (auto *placed = dynamic_cast<LMPlaceholderView *>(selectedHolder()); placed && selectedRow() != notFound)
        placed->setContentEditing(!placed->contentEditing());
}

void LMThemeController::showImageLoadDialog(QObject *)
{
    if (LMBasicImageholderView *image = selectedPictureHolder())
        image->showOpenDialog();
}

void LMThemeController::showImageCatalog(QObject *)
{
    if (LMBasicImageholderView *image = selectedPictureHolder())
        image->showImageCatalog();
}

LMBasicImageholderView *LMThemeController::selectedPictureHolder() const
{
    LMBasicImageholderView *image = selectedRow() != notFound ? imageHolder(selectedHolder()) : nullptr;
    return image && !dynamic_cast<LMTextholderView *>(image) ? image : nullptr;
}

void LMThemeController::toggleAutoTransparency(QObject *)
{
    platform::foundation::UserDefaults &defaults = platform::foundation::UserDefaults::standard();
    const bool on = !defaults.boolForKey(LMWindowController::autoTransparencyKey);
    defaults.setBool(on, LMWindowController::autoTransparencyKey);
    // A notification's object names its poster; the new value travels in its details.
    NotificationCenter::defaultCenter().post(LMWindowController::autoTransparencyChangedNotification, this,
                                             {{LMWindowController::autoTransparencyKey, on}});
}

void LMThemeController::toggleImageholderFlip(QObject *)
{
    if (LMBasicImageholderView *image = imageHolder(selectedHolder()); image && selectedRow() != notFound)
        image->flipImage();
}

void LMThemeController::deletePlaceholder(QObject *)
{
    const qsizetype row = selectedRow();
    if (row == notFound || row < fixed)
        return;
    deleteHolder(selectedHolder());
}

void LMThemeController::deleteHolder(LMHolder *holder)
{
    if (indexForPlaceholder(holder) == notFound)
        return;
    removeHolderUndoably(holder);
    if (m_undoManager)
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Remove Element")));
}

void LMThemeController::addEffectFromMenu(QObject *sender)
{
    LMBasicImageholderView *image = imageHolder(selectedHolder());
    if (!image || selectedRow() == notFound || !sender)
        return;
    const VXEffectsCatalog &catalog = VXEffectsCatalog::sharedEffectsCatalog();
    bool numbered = false;
    const int tag = sender->property("tag").toInt(&numbered);
    if (!numbered || tag < 0 || tag >= catalog.sortedDisplayNames().size())
        return;
    if (std::unique_ptr<VXEffect> effect = catalog.effectForDisplayName(catalog.sortedDisplayNames().at(tag)))
        image->addEffect(std::move(effect));
}

void LMThemeController::copyAllEffects(QObject *)
{
    if (LMBasicImageholderView *image = imageHolder(selectedHolder()); image && selectedRow() != notFound)
        image->copyAllEffects();
}

void LMThemeController::pasteAllEffects(QObject *)
{
    if (LMBasicImageholderView *image = imageHolder(selectedHolder()); image && selectedRow() != notFound)
        image->pasteAllEffects();
}

// --- Undoable list changes ---

void LMThemeController::insertHolderUndoably(const std::shared_ptr<LMHolder> &holder, qsizetype row)
{
    insertHolder(holder, row);
    if (m_undoManager)
        m_undoManager->registerUndo(this, [this, holder] { removeHolderUndoably(holder.get()); });
}

void LMThemeController::removeHolderUndoably(LMHolder *holder)
{
    const qsizetype row = indexForPlaceholder(holder);
    const std::shared_ptr<LMHolder> kept = sharedHolder(holder);
    if (!kept)
        return;
    placeholderShouldDelete(holder);
    // Kept for undo, the holder leaves the canvas as if it were gone.
    if (auto *placed = dynamic_cast<LMPlaceholderView *>(kept.get()); placed && placed->parentWidget()) {
        placed->hide();
        placed->setParent(nullptr);
    }
    if (m_undoManager)
        m_undoManager->registerUndo(this, [this, kept, row] { insertHolderUndoably(kept, row); });
}

LMHolder *LMThemeController::insertNewHolder(const QVariantMap &description, const QString &bundle, qsizetype row)
{
    std::shared_ptr<LMHolder> holder = LMPlaceholderFactory::placeholderWithSettings(description, bundle, this);
    insertHolderUndoably(holder, row);
    return holder.get();
}

// --- Copy and paste of holders ---

QString LMThemeController::copyFolder()
{
    // Only the program's own private folder: other users cannot read or plant files there.
    static const QString folder = [] {
        const QString path = platform::foundation::PrivateTemporaryDirectory::path().value_or(QDir::tempPath())
                             + QStringLiteral("/CopyPaste");
        const QFileInfo existing(path);
        if (existing.exists() && !existing.isDir())
            Log::warning(QStringLiteral("Quorvanta Pastboard folder exists, but is file: %1").arg(path));
        else if (!existing.exists() && !platform::foundation::PrivateTemporaryDirectory::makePrivateFolder(path))
            Log::warning(QStringLiteral("Could not create Quorvanta Pastboard folder: %1").arg(path));
        return path;
    }();
    return folder;
}

void LMThemeController::copyPlaceholder(LMHolder *holder)
{
    if (!holder || holder == canvasHolder() || holder == m_canvas.get())
        return;
    QVariantMap resources;
    const QVariantMap description = holder->saveDictionaryWithResources(resources, false);
    const QString folder = copyFolder();
    for (auto resource = resources.constBegin(); resource != resources.constEnd(); ++resource) {
        // Names come from descriptions: nothing may leave the copy folder.
        const QString name = resource.key();
        const bool noFiles = resource.value().typeId() == QMetaType::QStringList && resource.value().toStringList().isEmpty();
        if (noFiles || name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        QFile::remove(path);
        VXBundleManager::saveResource(resource.value(), path, nullptr);
        VXTempCleaner::sharedTempCleaner().addFile(path);
    }
    platform::appkit::Pasteboard &clipboard = platform::appkit::Pasteboard::general();
    clipboard.clearContents();
    if (!clipboard.setPropertyList(description, placeholderPasteboardType))
        Log::warning(QStringLiteral("Pasteboard did not accept: %1").arg(platform::foundation::PropertyList::description(description)));
}

void LMThemeController::copy(QObject *)
{
    if (selectedRow() != notFound && selectedRow() >= fixed)
        copyPlaceholder(selectedHolder());
}

void LMThemeController::cut(QObject *)
{
    if (selectedRow() == notFound || selectedRow() < fixed)
        return;
    copyPlaceholder(selectedHolder());
    deleteHolder(selectedHolder());
    if (m_undoManager)
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Cut")));
}

void LMThemeController::duplicatePlaceholder(QObject *)
{
    const qsizetype row = selectedRow();
    if (row == notFound || row < fixed || !roomForAnotherHolder())
        return;
    std::shared_ptr<LMHolder> twin =
        LMPlaceholderFactory::placeholderWithSettings(descriptionForCopy(selectedHolder()), m_loadBundle, this);
    const auto *placed = dynamic_cast<const LMPlaceholderView *>(selectedHolder());
    twin->setUndoEnabled(false);
    twin->setPosition(placeBesideForCopy(placed ? placed->position() : QPointF(0.5, 0.5)));
    twin->setUndoEnabled(true);
    insertHolderUndoably(twin, row + 1);
    if (m_undoManager)
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Duplicate")));
    selectPlaceholder(twin.get());
}

QPointF LMThemeController::placeBesideForCopy(QPointF place) const
{
    // Ten canvas pixels to the right and down, so the copy is seen.
    const QSizeF canvas = m_canvasView ? QSizeF(m_canvasView->size()) : QSizeF(1000, 1000 / m_aspectRatio);
    return {place.x() + 10 / canvas.width(), place.y() - 10 / canvas.height()};
}

bool LMThemeController::holderStandsAt(QPointF place) const
{
    return std::any_of(m_holders.begin(), m_holders.end(), [place](const std::shared_ptr<LMHolder> &holder) {
        const auto *placed = dynamic_cast<const LMPlaceholderView *>(holder.get());
        return placed && !LMHolderGeometry::differs(placed->position().x(), place.x())
               && !LMHolderGeometry::differs(placed->position().y(), place.y());
    });
}

bool LMThemeController::clipboardHoldsPlaceholder()
{
    const std::optional<QVariant> stored = platform::appkit::Pasteboard::general().propertyList(placeholderPasteboardType);
    return stored && stored->typeId() == QMetaType::QVariantMap;
}

bool LMThemeController::clipboardHoldsPhoto()
{
    return LMPasteboardPhoto::mayHold(platform::appkit::Pasteboard::general());
}

void LMThemeController::pastePhoto()
{
    const std::optional<LMPasteboardPhoto> photo = LMPasteboardPhoto::read(
        platform::appkit::Pasteboard::general(), QVXExtension::localized(QStringLiteral("Pasted Image")) + QStringLiteral(".png"));
    if (!photo)
        return;
    if (m_undoManager)
        m_undoManager->beginUndoGrouping();
    LMBasicImageholderView *target = selectedPictureHolder();
    if (!target || !target->isEditable())
        target = imageHolder(addImageForToolbar());
    if (target) {
        if (!target->cloudIdentifier().isEmpty())
            target->setCloudIdentifier(QString());
        target->loadImage(photo->image, photo->name);
    }
    if (m_undoManager) {
        m_undoManager->endUndoGrouping();
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Paste")));
    }
}

void LMThemeController::paste(QObject *)
{
    const std::optional<QVariant> stored = platform::appkit::Pasteboard::general().propertyList(placeholderPasteboardType);
    if (!stored || stored->typeId() != QMetaType::QVariantMap) {
        pastePhoto();
        return;
    }
    if (!roomForAnotherHolder())
        return;
    // Any program can fill the clipboard: the holder reads the description as it reads a
    // package's, every value's kind checked and names looked up only in the copy folder.
    QVariantMap description = stored->toMap();
    // Every theme numbers its person's images from 1, and a package keeps one file per name:
    // a pasted image whose name is taken here gets a new one, its file copied under it.
    const QString name = Values::text(description, QStringLiteral("image.name")).value_or(QString());
    if (QVXExtension::resourceInfo(name).type == userImageType && !name.contains(QLatin1Char('/'))
        && namesInUse().contains(name)) {
        const QString renamed = imageNameFor(QStringLiteral("Pasted.") + QFileInfo(name).suffix());
        const QString folder = copyFolder();
        QFile::remove(folder + QLatin1Char('/') + renamed);
        if (QFile::copy(folder + QLatin1Char('/') + name, folder + QLatin1Char('/') + renamed))
            VXTempCleaner::sharedTempCleaner().addFile(folder + QLatin1Char('/') + renamed);
        description.insert(QStringLiteral("image.name"), renamed);
    }
    // Pasted where a holder already stands (its original, or an earlier paste), the copy steps
    // aside as a duplicate does, so the person sees that something came.
    const std::optional<double> x = Values::number(description, QStringLiteral("location.x"));
    const std::optional<double> y = Values::number(description, QStringLiteral("location.y"));
    if (x && y) {
        QPointF place(*x, *y);
        while (holderStandsAt(place))
            place = placeBesideForCopy(place);
        description.insert(QStringLiteral("location.x"), place.x());
        description.insert(QStringLiteral("location.y"), place.y());
    }
    LMHolder *pasted = insertNewHolder(description, copyFolder(), fixed + static_cast<qsizetype>(m_holders.size()));
    if (m_undoManager)
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Paste")));
    selectPlaceholder(pasted);
}

QVariantMap LMThemeController::descriptionForCopy(LMHolder *holder) const
{
    if (LMBasicImageholderView *image = imageHolder(holder))
        return image->saveDictionary();
    QVariantMap scratch;
    return holder->saveDictionaryWithResources(scratch, true);
}

LMHolder *LMThemeController::duplicate(LMHolder *holder, QPointF point)
{
    const qsizetype row = indexForPlaceholder(holder);
    if (row == notFound || !roomForAnotherHolder())
        return nullptr;
    std::shared_ptr<LMHolder> copy = LMPlaceholderFactory::placeholderWithSettings(descriptionForCopy(holder), m_loadBundle, this);
    copy->setPosition(point);
    insertHolderUndoably(copy, row);
    return copy.get();
}

// --- Final render ---

bool LMThemeController::hasRatio(const QSizeF &size, double ratio)
{
    return std::round(size.height() * ratio - size.width()) == 0 || std::round(size.width() / ratio - size.height()) == 0;
}

QSizeF LMThemeController::printImageSize(const QSizeF &maxSize, double ratio)
{
    constexpr double smallest = 8000;
    const double a = std::max(maxSize.width(), smallest);
    const double b = std::max(maxSize.height(), smallest);
    double width = ratio > 1 ? std::max(a, b) : std::min(a, b);
    double height = ratio > 1 ? std::min(a, b) : std::max(a, b);
    if (width / height > ratio)
        width = height * ratio;
    else
        height = width / ratio;
    return {width, height};
}

void LMThemeController::changeCanvasAspectRatio(double ratio)
{
    setAspectRatio(ratio);
    if (m_canvasView)
        m_canvasView->setAspectRatio(m_aspectRatio);
    if (auto *aspect = m_view ? m_view->findChild<LMAspectRatioView *>(QStringLiteral("aspectRatioView")) : nullptr)
        aspect->setAspectRatio(m_aspectRatio);
}

double LMThemeController::canvasDepthFactor() const
{
    // A canvas not shown yet has the scene's default field of view of 60 degrees.
    return m_canvasView ? m_canvasView->depthFactor() : std::sqrt(3.0);
}

LMExportController *LMThemeController::exportController()
{
    if (!m_exportController)
        m_exportController = new LMExportController(this, this);
    return m_exportController;
}

void LMThemeController::showExport(QObject *)
{
    if (QWidget *shown = view())
        exportController()->showInView(shown);
}

LMThemeController::Render LMThemeController::imageWithSize(const QSizeF &size, bool isPreview,
                                                         const std::function<void()> &unblock)
{
    if (!(std::min(size.width(), size.height()) > 2))
        return {};
    // A preview is drawn from the pictures the holders and the canvas show, by the processor;
    // anything else by the export renderer, each holder's effects run anew at the size asked.
    const auto pictures = isPreview ? std::make_shared<VX3DPictureRenderer>() : nullptr;
    const std::shared_ptr<VX3DRenderer> renderer =
        pictures ? std::shared_ptr<VX3DRenderer>(pictures) : std::make_shared<VX3DGLRenderer>();
    if (!hasRatio(size, m_aspectRatio))
        changeCanvasAspectRatio(size.width() / size.height());
    // The canvas's field of view is vertical, the renderer's horizontal: the eye stands where
    // the canvas's does, half the height times the canvas's depth factor away.
    renderer->setDepthFactor(canvasDepthFactor() / m_aspectRatio);
    const auto capture = [isPreview](LMBasicImageholderView &holder, const auto &take) {
        holder.setHighQualityScaling(!isPreview);
        take();
        holder.setHighQualityScaling(false);
    };
    for (const std::shared_ptr<LMHolder> &holder : m_holders) {
        if (auto *placed = dynamic_cast<LMPlaceholderView *>(holder.get()))
            capture(*placed, [&] {
                renderer->addSprite(isPreview ? placed->previewInfoForCanvasSize(size) : placed->infoForCanvasSize(size));
            });
    }
    platform::imaging::Image background;
    if (m_canvasView) {
        capture(*m_canvasView, [&] {
            const QImage shown = pictures ? m_canvasView->shownPictureFor(size) : QImage();
            if (shown.isNull()) {
                background = m_canvasView->ciImageForSize(size);
                return;
            }
            pictures->setBackgroundPicture(shown);
            background = platform::imaging::Image::fromBitmap(shown).transformed(
                QTransform::fromScale(size.width() / shown.width(), size.height() / shown.height()));
        });
    }
    if (background.isNull())
        background = platform::imaging::Image::fromColour(Qt::white).cropped(QRectF(QPointF(0, 0), size));
    // Read here, on the main thread: the render may run on the save thread.
    const platform::foundation::UserDefaults &defaults = platform::foundation::UserDefaults::standard();
    const double radius = defaults.doubleForKey(QStringLiteral("ExportSharpenPixel"));
    const double intensity = defaults.doubleForKey(QStringLiteral("ExportSharpenIntensity"));
    if (unblock)
        unblock();
    return [renderer, background, size, radius, intensity]() -> platform::imaging::Image {
        const platform::imaging::Image image = renderer->imageWithSize(size, background, false);
        if (image.isNull() || !(intensity > 0) || !(radius > 0))
            return image;
        const std::shared_ptr<platform::imaging::Filter> sharpen = platform::imaging::Filter::make(QStringLiteral("CIUnsharpMask"));
        if (!sharpen)
            return image;
        sharpen->setValue(QStringLiteral("inputImage"), QVariant::fromValue(image));
        sharpen->setValue(QStringLiteral("inputRadius"), radius);
        sharpen->setValue(QStringLiteral("inputIntensity"), intensity);
        return sharpen->outputImage();
    };
}

// --- Merging ---

namespace {

bool askToMerge(const QString &message)
{
    platform::appkit::Alert alert;
    alert.setAlertStyle(platform::appkit::Alert::Style::Informational);
    alert.setMessageText(QVXExtension::localized(QStringLiteral("Merging Placeholder")));
    alert.setInformativeText(message);
    alert.addButton(QVXExtension::localized(QStringLiteral("Continue")));
    alert.setCancelTitle(QVXExtension::localized(QStringLiteral("Cancel")));
    alert.addButton(QVXExtension::localized(QStringLiteral("Cancel")));
    return alert.runModal() == platform::appkit::Alert::firstButton;
}

LMHolderMerge::Placement placementOf(const LMPlaceholderView &holder)
{
    return {holder.position(), holder.size(), holder.rotationZ()};
}

}  // namespace

void LMThemeController::mergePlaceholder(QObject *)
{
    const qsizetype row = selectedRow();
    if (row == notFound || row <= fixed || row >= fixed + static_cast<qsizetype>(m_holders.size()))
        return;
    auto *top = dynamic_cast<LMPlaceholderView *>(m_holders.at(static_cast<size_t>(row - fixed)).get());
    auto *bottom = dynamic_cast<LMPlaceholderView *>(m_holders.at(static_cast<size_t>(row - fixed - 1)).get());
    if (!top || !bottom)
        return;

    QString message = QStringLiteral("%1\n'%2'\n'%3'\n(%4)")
                          .arg(QVXExtension::localized(QStringLiteral("The following placeholder will be merged:")),
                               top->displayName(), bottom->displayName(),
                               QVXExtension::localized(QStringLiteral("Effects will be burned into the image!")));
    const QString ignored = LMHolderMerge::ignoredAttributes(
        top->positionZ(), bottom->positionZ(), std::abs(top->rotationX()) + std::abs(top->rotationY()),
        std::abs(bottom->rotationX()) + std::abs(bottom->rotationY()));
    if (!ignored.isEmpty())
        message += QStringLiteral("\n\n%1%2").arg(QVXExtension::localized(QStringLiteral("The following attributes will be ignored:")), ignored);
    if (!(m_confirmMerge ? m_confirmMerge(message) : askToMerge(message)))
        return;

    const double width = (top->maxCanvasWidth() + bottom->maxCanvasWidth()) / 2;
    const QSizeF canvas(width, width / m_aspectRatio);
    const LMHolderMerge::Result result =
        LMHolderMerge::merged(top->ciImageForSize(canvas), placementOf(*top), bottom->ciImageForSize(canvas),
                              placementOf(*bottom), canvas);
    if (result.image.isNull()) {
        Log::warning(QStringLiteral("Merge gave no image"));
        return;
    }
    const auto logExtent = [](const char *label, const platform::imaging::Image &image) {
        const QRectF e = image.extent();
        Log::info(QStringLiteral("%1 (%2, %3), %4x%5").arg(QLatin1String(label)).arg(e.x()).arg(e.y()).arg(e.width()).arg(e.height()));
    };
    logExtent("Merge Size ", result.placedTop);
    logExtent("Target Size", result.placedBottom);
    logExtent("Image Size ", result.image);
    VXImagePreviewer::showCIImage(result.placedTop, QStringLiteral("Merge"));
    VXImagePreviewer::showCIImage(result.placedBottom, QStringLiteral("Target"));
    VXImagePreviewer::showCIImage(result.image, QStringLiteral("Result"));

    const QVariantMap description{
        {QStringLiteral("image"), QVariant::fromValue(VXCachedImage::cachedNSImage(QVXExtension::nsImage(result.image), 3))},
        {QStringLiteral("displayName"), QStringLiteral("%1 + %2").arg(bottom->displayName(), top->displayName())},
        {QStringLiteral("image.name"), imageNameFor(QStringLiteral("X.png"))},
        {QStringLiteral("location.x"), result.location.x()},
        {QStringLiteral("location.y"), result.location.y()},
        {QStringLiteral("size.width"), result.size.width()},
        {QStringLiteral("size.height"), result.size.height()},
        {QStringLiteral("image.location"), 0},
        {QStringLiteral("image.type"), top->imageType()},
    };
    if (m_undoManager)
        m_undoManager->beginUndoGrouping();
    removeHolderUndoably(top);
    removeHolderUndoably(bottom);
    VXImagePreviewer::showCIImage(result.image, QStringLiteral("Merged Image"));
    selectPlaceholder(insertNewHolder(description, m_loadBundle, row - 1));
    if (m_undoManager) {
        m_undoManager->setActionName(QVXExtension::localized(QStringLiteral("Merge Placeholders")));
        m_undoManager->endUndoGrouping();
    }
}
