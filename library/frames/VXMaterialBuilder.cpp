/*
 * Runs the editor window for frame materials: a list of user and shipped frames, controls for
 * texture, masks and shades, and a preview. Showing a frame hands its material to the preview
 * filter, observes it for undo and sets the controls from it. An edit runs the other way: the
 * control's action changes the material, then tells the filter which part changed, and the
 * filter's update notification redraws the preview. In both the list and the pop-up, user frames
 * come before shipped ones, so positions are translated to identifiers by the number of user
 * frames.
 */
#include "library/frames/VXMaterialBuilder.h"

#include "library/browsers/VXImageArray.h"
#include "library/browsers/VXImageView.h"
#include "library/compositing/VXAdjustableBlendFilter.h"
#include "library/controls/VXAlphaColorWell.h"
#include "library/foundation/ImageRecipeBitmaps.h"
#include "library/frames/VXFrameCatalog.h"
#include "library/frames/VXFrameShadeSettings.h"
#include "library/frames/VXTextureCatalog.h"
#include "library/frames/VXTexturizeFilter.h"
#include "library/interface/CategoryPopUpEntries.h"
#include "library/resources/BundleImageLookup.h"
#include "library/resources/VXLocalizeHelper.h"

#include "library/browsers/VXViewClasses.h"
#include "library/panels/InterfaceKitClasses.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/appkit/View.h"
#include "platform/controls/Button.h"
#include "platform/controls/ClipView.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/controls/Slider.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/imaging/QColorBridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

using platform::controls::Button;
using platform::controls::PopUpButton;
using platform::controls::Slider;
using platform::controls::TableView;
using platform::foundation::NotificationCenter;
using platform::foundation::UserDefaults;
using platform::imaging::Image;

namespace {

const QString plainFrameName = QStringLiteral("Plain Frame");

QStringList externalMaskNames(const QString &package)
{
    return VXFrameCatalog::listForItemsOfType(package, QStringLiteral("FRM-E"));
}

QStringList blendModes()
{
    // If the filter offers no list, one plain mode still gives the blend pop-ups an entry to show.
    return VXAdjustableBlendFilter::blendModeNames().value_or(QStringList{QStringLiteral("sourceOver")});
}

int indexIn(const QStringList &list, const std::optional<QString> &name, int missing)
{
    // No name and an unknown name are treated alike. Callers choose the result: 0 selects a
    // pop-up's first entry, while -1 lets the external mask code add 1 and land on its "No Mask"
    // item.
    const int index = name ? int(list.indexOf(*name)) : -1;
    return index < 0 ? missing : index;
}

// A strip fading from the list's background colour to clear, laid over an edge of the list
// when more rows lie beyond it.
QImage shadowStrip(bool fromTop)
{
    QImage strip(8, 8, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    // The gradient runs inward from the list's edge: from 0 to 8 for the top strip and from 8 to 0
    // for the bottom one, so the dark end lies on the outside both times.
    QLinearGradient gradient(0, fromTop ? 0 : 8, 0, fromTop ? 8 : 0);
    gradient.setColorAt(0, QColor(0, 0, 0, 90));
    gradient.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(strip.rect(), gradient);
    return strip;
}

void setEnabled(QWidget *widget, bool enabled)
{
    // An interface file may lack a control, in which case its outlet is null and there is nothing
    // to switch.
    if (widget)
        widget->setEnabled(enabled);
}

}  // namespace

VXMaterialBuilder &VXMaterialBuilder::sharedMaterialBuilder()
{
    // Made on the first call and not deleted, so the returned reference stays valid for the whole
    // run and the destructor does not run for it at exit.
    static VXMaterialBuilder *builder
        = new VXMaterialBuilder(VXFrameCatalog::sharedUserFrameCatalog(), VXFrameCatalog::sharedFrameCatalog());
    return *builder;
}

const QVariantMap &VXMaterialBuilder::defaultMaterial()
{
    // A new frame starts with a texture laid in border mode and nothing else: no mask names and no
    // shades.
    static const QVariantMap material{{QStringLiteral("Texture"), QStringLiteral("QVX-T#010#Wood-Light-Knots")},
                                      {QStringLiteral("TextureFillMode"), int(VXTexturizeFilter::borderFillMode)}};
    return material;
}

double VXMaterialBuilder::previewScale(const QSizeF &size, double limit)
{
    const double pixels = size.width() * size.height();
    if (!(pixels > 0) || !(limit > 0))
        return 1.0;
    // The limit bounds the area, not the longer side. A 4000 x 3000 picture with limit 1024 gives
    // sqrt(1048576 / 12000000), about 0.296, so roughly 1182 x 887 pixels. The cap of 1 keeps
    // small pictures from being enlarged, and an empty size or a limit of 0 was already answered
    // with 1.
    return std::min(1.0, std::sqrt(limit * limit / pixels));
}

VXMaterialBuilder::VXMaterialBuilder(VXFrameCatalog &userCatalog, VXFrameCatalog &systemCatalog, QObject *parent)
    : VXWindowController(parent)
    , m_user(userCatalog)
    , m_system(systemCatalog)
    , m_packagePath(systemCatalog.packagePath())
{
    UserDefaults::standard().registerDefaults({{previewSizeKey, 1024}});
    // The window places platform, container and library controls: an editor opened before any
    // other interface file must not find them unknown.
    using platform::appkit::InterfaceLoader;
    // One class stands for its whole group here: if it is known, the group counts as registered
    // and is not registered again.
    if (!InterfaceLoader::isRegistered(QStringLiteral("PopUpButton")))
        platform::controls::registerControlClasses();
    if (!InterfaceLoader::isRegistered(QStringLiteral("ScrollView")))
        platform::controls::registerContainerClasses();
    if (!InterfaceLoader::isRegistered(QStringLiteral("VXAlphaColorWell")))
        registerInterfaceKitClasses();
    if (!InterfaceLoader::isRegistered(QStringLiteral("VXImageView")))
        registerFoundationViewClasses();
}

VXMaterialBuilder::~VXMaterialBuilder()
{
    // Every observer in this class is added with this object as owner, so one call removes them
    // all. Their blocks and the timer's hold a bare pointer to the builder and must not run after
    // it is gone.
    NotificationCenter::defaultCenter().removeObserver(static_cast<const void *>(this));
    if (m_updateTimer)
        m_updateTimer->invalidate();
    // The window goes while this builder is whole: its list ends an edit under way by storing it
    // through its data source, which this builder is, and would otherwise reach a destroyed one.
    setWindow(nullptr);
}

bool VXMaterialBuilder::isActive()
{
    QWidget *shown = window();
    return shown && shown->isVisible();
}

void VXMaterialBuilder::setImageArray(VXImageArray *images)
{
    auto &center = NotificationCenter::defaultCenter();
    const void *owner = this;
    // Removal names the old array as sender, so the builder's other observers, which have the same
    // owner, stay in place.
    if (m_imageArray)
        center.removeObserver(owner, VXImageArray::currentChangedNotification, static_cast<const void *>(m_imageArray.data()));
    m_imageArray = images;
    if (images)
        center.addObserver(VXImageArray::currentChangedNotification, static_cast<const void *>(images),
                           [this](const platform::foundation::Notification &) { updatePreviewInputImage(); }, owner);
    // Before the window is loaded there is no preview to feed; windowDidLoad picks up the array
    // set here.
    if (isWindowLoaded())
        updatePreviewInputImage();
}

// Prepares the window once its outlets exist. The order matters: the pop-ups are filled before
// cleanSettings selects entries in them, the preview filter and its view are ready before the
// first picture is set, and the list has its data source before its selection is read.
void VXMaterialBuilder::windowDidLoad()
{
    auto &center = NotificationCenter::defaultCenter();
    const void *owner = this;
    if (auto *scroll = outlet<platform::controls::ScrollView>(QStringLiteral("shadesScrollView"))) {
        // A resized list lays its rows out again a moment later.
        scroll->installEventFilter(this);
        // Scrolling moves the clip view's bounds, and these notices are what keeps the two edge
        // shadows in step with the scroll position.
        scroll->contentView()->setPostsBoundsChangedNotifications(true);
        center.addObserver(platform::controls::ClipView::boundsDidChangeNotification(),
                           static_cast<const void *>(scroll->contentView()),
                           [this](const platform::foundation::Notification &) { shadesViewDidScroll(); }, owner);
    }
    if (auto *well = outlet<VXAlphaColorWell>(QStringLiteral("textureColorWell")))
        well->setSupportsAlpha(true);
    if (auto *textures = outlet<PopUpButton>(QStringLiteral("textureButton")))
        QVXExtension::addEntries(*textures, VXTextureCatalog::sharedTextureNames());
    if (auto *external = outlet<PopUpButton>(QStringLiteral("externalMaskButton"))) {
        // This item takes position 0, so mask n sits at item n + 1. setupForFrame and
        // selectExternalMask both count on that shift.
        external->addItemWithTitle(QCoreApplication::translate("VXMaterialBuilder", "No Mask"));
        QVXExtension::addEntries(*external, externalMaskNames(m_packagePath));
    }
    if (auto *internal = outlet<PopUpButton>(QStringLiteral("internalMaskButton")))
        QVXExtension::addEntries(*internal, VXFrameCatalog::internalMaskNames(m_packagePath));
    if (auto *newShade = outlet<PopUpButton>(QStringLiteral("newShadeButton"))) {
        // The title and the separator take items 0 and 1, so shade n sits at item n + 2;
        // addNewShade subtracts the 2 again.
        newShade->addItemWithTitle(QCoreApplication::translate("VXMaterialBuilder", "Add a Shade"));
        newShade->addSeparatorItem();
        QVXExtension::addEntries(*newShade, VXFrameCatalog::shadeNames(m_packagePath));
    }
    for (const char *name : {"topShadow", "bottomShadow"}) {
        if (auto *shadow = outlet<VXImageView>(QString::fromLatin1(name))) {
            shadow->setImage(shadowStrip(name[0] == 't'));
            // Both strips start clear; shadesViewDidScroll raises their opacity once rows lie
            // beyond an edge.
            shadow->setOpacity(0);
        }
    }
    // The target of every control is this controller.
    for (auto *control : window()->findChildren<platform::appkit::Control *>())
        if (!control->action().isEmpty())
            control->setTarget(this);

    // Defaults go in first, as they would otherwise replace the values set on the next lines.
    m_previewFilter.setDefaults();
    m_previewFilter.setValue(VXTexturedFrameFilter::widthKey, 0.1);
    m_previewFilter.setValue(VXTexturedFrameFilter::shadowWidthKey, 0.05);
    m_previewFilter.setUpdateDelay(-1.0);
    // The sender is passed as an untyped address. The inner cast picks the filter's base part
    // first, whose address can differ from that of the whole object, so dropping it could leave
    // the observer waiting for a sender that does not match.
    center.addObserver(VXFilter::updateNotification, static_cast<const void *>(static_cast<const platform::imaging::Filter *>(&m_previewFilter)),
                       [this](const platform::foundation::Notification &) { previewHasChanged(); }, owner);

    if (auto *preview = outlet<platform::appkit::View>(QStringLiteral("preView"))) {
        m_previewLayer = new VXImageView(preview);
        m_previewLayer->setGravity(0);
        // A margin of 10 on each side: a 300 x 200 view leaves 280 x 180 for the picture. The
        // event filter installed below applies the same margin again after a resize.
        m_previewLayer->setGeometry(preview->rect().adjusted(10, 10, -10, -10));
        preview->installEventFilter(this);
    }
    if (auto *list = outlet<TableView>(QStringLiteral("frameList"))) {
        list->setDelegate(this);
        list->setDataSource(this);
        // A double click renames a user's material.
        list->setTarget(this);
    }
    // The input picture is set before cleanSettings, which shows a frame and draws the preview
    // with it.
    updatePreviewInputImage();
    cleanSettings();

    for (const char *name : {"VXFrameNameChanged", "VXFrameAdded", "VXFrameRemoved"}) {
        const QString notification = QString::fromLatin1(name);
        // One block serves the three notifications and tells them apart by name. The name is
        // captured by value because the loop's string is gone by the time a notice arrives.
        center.addObserver(notification, static_cast<const void *>(&m_user),
                           [this, notification](const platform::foundation::Notification &note) {
                               if (notification == QStringLiteral("VXFrameNameChanged"))
                                   frameDidRename(note.userInfo());
                               else if (notification == QStringLiteral("VXFrameAdded"))
                                   frameWasAdded();
                               else
                                   frameWasRemoved();
                           },
                           owner);
    }
    updateFrameButton();
    // Runs once control is back in the event loop, when the views can have taken their real sizes.
    // Tied to this object, it is dropped if the builder goes first.
    QTimer::singleShot(0, this, [this] { updateLayout(layoutAtOnce); });
}

bool VXMaterialBuilder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == outlet<QWidget>(QStringLiteral("shadesScrollView")))
            delayedLayoutUpdate();
        else if (m_previewLayer && watched == m_previewLayer->parentWidget()) {
            m_previewLayer->setGeometry(m_previewLayer->parentWidget()->rect().adjusted(10, 10, -10, -10));
            // The picture shown was scaled to the old size, so it has to be rendered and fitted
            // again.
            previewHasChanged();
        }
    }
    return VXWindowController::eventFilter(watched, event);
}

// --- The preview ---

void VXMaterialBuilder::updatePreviewInputImage()
{
    // Picks the preview's input: the current picture of the image array if there is one, otherwise
    // the bundled sample. It is shrunk to the preference's pixel area so that each edit renders a
    // bounded amount.
    const double limit = double(UserDefaults::standard().integerForKey(previewSizeKey));
    Image picture;
    if (m_imageArray && m_imageArray->count() > 0) {
        if (const VXCachedImage::Pointer current = m_imageArray->currentImage())
            picture = current->ciImage();
    }
    if (picture.isNull()) {
        const QImage bundled = QVXExtension::imageNamed(platform::foundation::Bundle::main(), QStringLiteral("PreviewImage"));
        if (!bundled.isNull())
            picture = Image::fromBitmap(bundled);
    }
    if (!picture.isNull()) {
        const double scale = previewScale(picture.extent().size(), limit);
        if (scale < 1.0)
            picture = picture.transformed(QTransform::fromScale(scale, scale));
    }
    m_previewFilter.setValue(VXFilter::imageKey, picture.isNull() ? QVariant() : QVariant::fromValue(picture));
    // Read back from the filter, so the proportion follows the picture the filter really holds,
    // even after the key was set to an empty value.
    const Image input = m_previewFilter.value(VXFilter::imageKey).value<Image>();
    // Twice the input's width, so 2364 for a picture 1182 wide; 1 stands in when there is no
    // input.
    m_previewFilter.setValue(VXTexturedFrameFilter::canvasProportionKey, input.isNull() ? 1.0 : 2 * input.extent().width());
    previewHasChanged();
}

void VXMaterialBuilder::previewHasChanged()
{
    if (!m_previewLayer)
        return;
    // A null output ends as a null image, which clears the view instead of leaving the previous
    // frame's picture in it.
    const Image output = m_previewFilter.outputImage();
    const QImage rendered = output.isNull() ? QImage() : QVXExtension::newCGImage(output);
    const QSize room = m_previewLayer->size();
    // With no room yet, during early layout for instance, the picture is passed on unscaled, as
    // fitting it to an empty size would leave nothing.
    m_previewLayer->setImage(rendered.isNull() || room.isEmpty()
                                 ? rendered
                                 : rendered.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// --- Showing a material ---

void VXMaterialBuilder::cleanSettings()
{
    // Rows go first, so the setup further down builds the list afresh from the material.
    while (!m_shadesStack.empty())
        removeLastRow();
    observeMaterial(m_previewFilter.frameDescription());
    updateFrameButton();
    if (auto *list = outlet<TableView>(QStringLiteral("frameList")))
        selectionDidChange(*list);
    setupForFrame(layoutAtOnce);
    previewHasChanged();
}

void VXMaterialBuilder::observeMaterial(const std::shared_ptr<VXFrameDescription> &material)
{
    auto &center = NotificationCenter::defaultCenter();
    const void *owner = this;
    // The old observer is removed while the old material is still held. The assignment below may
    // release it, and the removal needs its address.
    if (m_currentDescription)
        center.removeObserver(owner, QStringLiteral("FrameUndo"), static_cast<const void *>(m_currentDescription.get()));
    m_currentDescription = material;
    if (!material)
        return;
    // Undo and redo change the material behind the controls' back, so the controls are read from
    // it again and the preview is redrawn.
    center.addObserver(QStringLiteral("FrameUndo"), static_cast<const void *>(material.get()),
                       [this](const platform::foundation::Notification &) {
                           setupForFrame(animateLayout);
                           previewHasChanged();
                       },
                       owner);
    // The undo manager goes to editable materials alone. With it, their texture, mask and shade
    // setters record undo steps and announce changes.
    if (material->isEditable() && m_user.undoManager())
        material->setUndoManager(m_user.undoManager());
}

void VXMaterialBuilder::showFrameWithName(const QString &name)
{
    if (auto *frames = outlet<PopUpButton>(QStringLiteral("framePopupButton"))) {
        // Pop-up positions: user frame n is item n, and shipped frame n comes after all user
        // frames and one separating entry. With 3 user frames, shipped frame 2 is item 2 + 3 + 1 =
        // 6. A name found in both catalogues selects the user's frame.
        const int user = int(m_user.frameIDs().indexOf(name));
        const int system = int(m_system.frameIDs().indexOf(name));
        if (user >= 0)
            frames->selectItemAtIndex(user);
        else if (system >= 0)
            frames->selectItemAtIndex(system + userCount() + 1);
    }
    // The material is given to the filter directly: the filter would look its name up in the
    // shared catalogues, which need not be this editor's.
    m_shownName = name;
    m_previewFilter.setFrameDescription(VXFrameCatalog::frameWithName(name, m_user, m_system));
    // From here on the edits go to the material that the filter reports as its own, so the
    // controls and the preview work on one object.
    observeMaterial(m_previewFilter.frameDescription());
    setupForFrame(animateLayout | scrollToTop);
    previewHasChanged();
}

// Sets every control from the current material and brings the shade rows in line with its stack.
// It is also the way back after an undo or a removed shade, so it must cope with more rows, fewer
// rows or no material at all, in which case the controls are disabled.
void VXMaterialBuilder::setupForFrame(int options)
{
    if (!isWindowLoaded())
        return;
    // Shipped materials and a missing one can be looked at but not changed; this one flag decides
    // it for all controls below.
    const bool editable = m_currentDescription && m_currentDescription->isEditable();
    setEnabled(outlet<QWidget>(QStringLiteral("removeFrameButton")), editable);
    if (auto *textures = outlet<PopUpButton>(QStringLiteral("textureButton"))) {
        textures->selectItemAtIndex(indexIn(VXTextureCatalog::sharedTextureNames(),
                                            m_currentDescription ? m_currentDescription->textureName() : std::nullopt, 0));
        textures->setEnabled(editable);
    }
    if (auto *well = outlet<VXAlphaColorWell>(QStringLiteral("textureColorWell"))) {
        if (m_currentDescription && m_currentDescription->textureColor())
            well->setColor(*m_currentDescription->textureColor());
        well->setEnabled(editable);
    }
    if (auto *cut = outlet<Button>(QStringLiteral("textureCutButton"))) {
        const bool border = m_currentDescription
                            && m_currentDescription->textureFillMode() == VXTexturizeFilter::borderFillMode;
        cut->setState(border ? Button::State::On : Button::State::Off);
        cut->setEnabled(editable);
    }
    if (auto *external = outlet<PopUpButton>(QStringLiteral("externalMaskButton"))) {
        const int index = indexIn(externalMaskNames(m_packagePath),
                                  m_currentDescription ? m_currentDescription->externalMaskName() : std::nullopt, -1);
        // No mask name, or one that is not in the list, comes back as -1 and so selects item 0,
        // "No Mask".
        external->selectItemAtIndex(index + 1);
        external->setEnabled(editable);
    }
    if (auto *internal = outlet<PopUpButton>(QStringLiteral("internalMaskButton"))) {
        internal->selectItemAtIndex(indexIn(VXFrameCatalog::internalMaskNames(m_packagePath),
                                            m_currentDescription ? m_currentDescription->internalMaskName() : std::nullopt, 0));
        internal->setEnabled(editable);
    }

    // A named empty stack, so that the reference below has something that lives as long as this
    // call when there is no material.
    const VXFrameDescription::Shades none;
    const VXFrameDescription::Shades &shades = m_currentDescription ? m_currentDescription->shades() : none;
    // Existing rows are reused. With 5 rows and 3 shades the last two rows go and the first three
    // are filled again; with 2 rows and 3 shades both are filled and a third is added. Rows leave
    // at the end alone, so a row's tag stays equal to its shade's index.
    while (m_shadesStack.size() > shades.size())
        removeLastRow();
    for (std::size_t index = 0; index < m_shadesStack.size(); ++index)
        setupShadeButtons(m_shadesStack[index], *shades[index], editable);
    for (std::size_t index = m_shadesStack.size(); index < shades.size(); ++index)
        addShade(*shades[index], editable);

    if (auto *newShade = outlet<QWidget>(QStringLiteral("newShadeButton")))
        newShade->setVisible(editable);
    updateLayout(options);
}

// --- Shade rows ---

void VXMaterialBuilder::setupShadeButtons(const std::array<QWidget *, 4> &row, const VXShadeDescription &shade, bool enabled)
{
    // The casts rely on the order in which addShade builds a row: shade pop-up, blend pop-up,
    // slider, remove button. A name that is not in the list gives -1, which is raised to 0, the
    // first entry.
    static_cast<PopUpButton *>(row[0])->selectItemAtIndex(
        std::max(0, int(VXFrameCatalog::shadeNames(m_packagePath).indexOf(shade.name()))));
    static_cast<PopUpButton *>(row[1])->selectItemAtIndex(std::max(0, int(blendModes().indexOf(shade.blendMode()))));
    static_cast<Slider *>(row[2])->setDoubleValue(shade.intensity());
    for (int index = 0; index < 3; ++index)
        row[index]->setEnabled(enabled);
    // The remove button is hidden, not greyed, for a material that cannot be edited.
    row[3]->setVisible(enabled);
}

// Builds the row of controls for a shade that the material already holds; the stack itself is not
// touched here.
void VXMaterialBuilder::addShade(const VXShadeDescription &shade, bool enabled)
{
    auto *container = outlet<QWidget>(QStringLiteral("shadesContainer"));
    auto *newShade = outlet<QWidget>(QStringLiteral("newShadeButton"));
    if (!container)
        return;
    // Decides between fixed columns for a narrow list and columns taken from the pull-down for a
    // wide one. updateLayout later moves views up or down but keeps their x, so the columns have
    // to be right here.
    const bool narrow = container->width() < wideListWidth;
    // The new-shade pull-down's frame in the list's coordinates gives the wide row's columns.
    const QRect pullDown = newShade ? QRect(newShade->mapTo(window(), QPoint(0, 0)) - container->mapTo(window(), QPoint(0, 0)),
                                            newShade->size())
                                    : QRect(0, 0, 200, 26);
    // Example for the wide row: with x 20 and w 200, the blend pop-up starts at 228, the slider at
    // 386 and the remove button at 532, which leaves gaps of 8 between neighbours.
    const int x = std::max(0, pullDown.x()), w = pullDown.width(), h = pullDown.height();

    auto *shadePopUp = new PopUpButton(container);
    QVXExtension::addEntries(*shadePopUp, VXFrameCatalog::shadeNames(m_packagePath));
    shadePopUp->setAction(QStringLiteral("selectShade:"));
    auto *blend = new PopUpButton(container);
    QVXExtension::addEntries(*blend, blendModes());
    blend->setAction(QStringLiteral("selectBlendMode:"));
    auto *slider = new Slider(container);
    slider->setMaxValue(1.0);
    slider->setContinuous(true);
    slider->setAction(QStringLiteral("adjustIntensity:"));
    auto *remove = new Button(QStringLiteral("–"), container);
    remove->setAction(QStringLiteral("removeShade:"));
    if (narrow) {
        shadePopUp->setGeometry(32, 0, 157, h);
        // Blend pop-up and slider share one column in a narrow row; updateLayout sets them one
        // above the other.
        blend->setGeometry(193, 0, 113, 15);
        blend->setControlSize(platform::appkit::Control::ControlSize::Mini);
        slider->setGeometry(193, 0, 113, 15);
        slider->setControlSize(platform::appkit::Control::ControlSize::Mini);
        remove->setGeometry(0, 0, 32, 32);
    } else {
        shadePopUp->setGeometry(x, 0, w, h);
        blend->setGeometry(x + w + 8, 0, 150, h);
        slider->setGeometry(x + w + 166, 0, 138, h);
        remove->setGeometry(x + w + 312, 0, 32, 32);
    }
    const std::array<QWidget *, 4> row{shadePopUp, blend, slider, remove};
    for (QWidget *view : row) {
        // The row is not on the stack yet, so the current size is its index. The actions read this
        // tag back to know which shade to change.
        view->setProperty("tag", int(m_shadesStack.size()));
        static_cast<platform::appkit::Control *>(view)->setTarget(this);
        view->show();
    }
    setupShadeButtons(row, shade, enabled);
    m_shadesStack.push_back(row);
    updateLayout(animateLayout);
}

void VXMaterialBuilder::removeLastRow()
{
    // Needs at least one row. The views are hidden at once but deleted later, because this can run
    // inside the action of a remove button that belongs to the very row being dropped.
    for (QWidget *view : m_shadesStack.back()) {
        view->hide();
        view->deleteLater();
    }
    m_shadesStack.pop_back();
}

// Sizes the list for its rows, places each row's views and refreshes the edge shadows. Without the
// container or the scroll view it does nothing beyond cancelling a waiting layout.
void VXMaterialBuilder::updateLayout(int options)
{
    // This call does the work a delayed update is waiting for, so that one is cancelled.
    if (m_updateTimer) {
        m_updateTimer->invalidate();
        m_updateTimer.reset();
    }
    auto *container = outlet<QWidget>(QStringLiteral("shadesContainer"));
    auto *scroll = outlet<platform::controls::ScrollView>(QStringLiteral("shadesScrollView"));
    if (!container || !scroll)
        return;
    const int rows = int(m_shadesStack.size());
    const double rowHeight = container->width() < wideListWidth ? narrowRowHeight : wideRowHeight;
    const double visible = scroll->contentView()->height();
    // The container is at least as tall as the visible part, so a list with few or no rows still
    // fills it.
    const int height = int(std::max(rowHeight * rows, visible));
    container->resize(container->width(), height);
    if (options & scrollToTop)
        scroll->contentView()->setBoundsOrigin(QPointF(0, 0));
    scroll->reflectScrolledClipView();
    // Rows run down from the top of the list, each view placed in its row by its own height.
    for (int index = 0; index < rows; ++index) {
        const int top = int(rowHeight * index);
        const int bottom = int(rowHeight * (index + 1));
        const std::array<QWidget *, 4> &row = m_shadesStack[std::size_t(index)];
        for (int column = 0; column < 4; ++column) {
            QWidget *view = row[std::size_t(column)];
            // In a wide row everything starts at the row's top. In a narrow one the views hang
            // from the bottom: a blend pop-up 15 high ends 16 above it and a slider 15 high ends
            // on it, which leaves 1 between them, and the shade pop-up ends 4 above it.
            int y;
            if (rowHeight == wideRowHeight)
                y = top;
            else if (column == 0)
                y = bottom - 4 - view->height();
            else if (column == 1)
                y = bottom - 16 - view->height();
            else
                y = bottom - view->height();
            view->move(view->x(), y);
        }
    }
    // The container's height may have changed without any scrolling, so the shadows are worked out
    // again.
    shadesViewDidScroll();
}

void VXMaterialBuilder::delayedLayoutUpdate()
{
    // Each resize starts the 0.3 second wait anew, so a stream of resize events leads to one
    // layout after the last of them.
    if (m_updateTimer)
        m_updateTimer->invalidate();
    m_updateTimer = platform::foundation::Timer::schedule(0.3, false, [this](platform::foundation::Timer &) {
        updateLayout(animateLayout);
    });
}

void VXMaterialBuilder::shadesViewDidScroll()
{
    auto *container = outlet<QWidget>(QStringLiteral("shadesContainer"));
    auto *scroll = outlet<platform::controls::ScrollView>(QStringLiteral("shadesScrollView"));
    if (!container || !scroll)
        return;
    // Each shadow fades in over the first 15 units of hidden content. Scrolled down by 6, the top
    // one has opacity 0.4; with 3 units left below, the bottom one has 0.2. The clamp holds both
    // ends when the view is scrolled past its limits.
    const QRectF shown = scroll->documentVisibleRect();
    const double height = container->height();
    if (auto *top = outlet<VXImageView>(QStringLiteral("topShadow")))
        top->setOpacity(std::clamp(shown.top() / 15.0, 0.0, 1.0));
    if (auto *bottom = outlet<VXImageView>(QStringLiteral("bottomShadow")))
        bottom->setOpacity(std::clamp((height - shown.bottom()) / 15.0, 0.0, 1.0));
}

// --- Editing actions ---

int VXMaterialBuilder::rowTag(QObject *sender) const
{
    // A missing sender gives -1, which the material refuses as a shade index, so the edit changes
    // nothing. A sender without a tag would count as row 0.
    return sender ? sender->property("tag").toInt() : -1;
}

void VXMaterialBuilder::selectTexture(QObject *sender)
{
    auto *textures = qobject_cast<PopUpButton *>(sender);
    const QStringList &names = VXTextureCatalog::sharedTextureNames();
    // The lower bound catches a pop-up with no selection, which reports a negative index.
    if (!textures || !m_currentDescription || textures->indexOfSelectedItem() < 0 || textures->indexOfSelectedItem() >= names.size())
        return;
    const QString name = names.at(textures->indexOfSelectedItem());
    m_currentDescription->setTextureName(name);
    // Setting the name also gave the material the texture's own base colour, so the colour well
    // has to follow.
    if (auto *well = outlet<VXAlphaColorWell>(QStringLiteral("textureColorWell")); well && m_currentDescription->textureColor())
        well->setColor(*m_currentDescription->textureColor());
    m_previewFilter.setValue(VXTexturizeFilter::textureNameKey, name);
    // The filter is told directly, since a material without an undo manager changes silently. The
    // other editing actions end the same way for their part of the material.
    m_previewFilter.frameTextureDidChange();
}

void VXMaterialBuilder::selectTextureColor(QObject *sender)
{
    auto *well = qobject_cast<VXAlphaColorWell *>(sender);
    if (!well || !m_currentDescription)
        return;
    m_currentDescription->setTextureColor(well->color());
    // The material takes the platform's colour as it is, while the filter's value is a Qt colour,
    // hence the conversion.
    m_previewFilter.setValue(VXFilter::colorKey, platform::imaging::toQColor(well->color()));
    m_previewFilter.frameTextureDidChange();
}

void VXMaterialBuilder::selectTextureCut(QObject *sender)
{
    auto *cut = qobject_cast<Button *>(sender);
    if (!cut || !m_currentDescription)
        return;
    // The button's On state stands for border mode and Off for pattern mode; setupForFrame reads
    // the mode back by the same rule.
    m_currentDescription->setTextureFillMode(cut->state() == Button::State::On ? VXTexturizeFilter::borderFillMode
                                                                             : VXTexturizeFilter::patternFillMode);
    m_previewFilter.frameTextureDidChange();
}

void VXMaterialBuilder::selectExternalMask(QObject *sender)
{
    auto *masks = qobject_cast<PopUpButton *>(sender);
    if (!masks || !m_currentDescription)
        return;
    const int index = masks->indexOfSelectedItem();
    const QStringList names = externalMaskNames(m_packagePath);
    // Item 0 and anything out of range mean no external mask; item 3 is the third name, at index
    // 2.
    m_currentDescription->setExternalMaskName(index <= 0 || index > names.size() ? std::nullopt
                                                                                 : std::optional(names.at(index - 1)));
    m_previewFilter.frameMaskDidChange();
}

void VXMaterialBuilder::selectInternalMask(QObject *sender)
{
    auto *masks = qobject_cast<PopUpButton *>(sender);
    const QStringList names = VXFrameCatalog::internalMaskNames(m_packagePath);
    // Unlike the external masks, this list has no entry for "none", so an index outside it leaves
    // the material as it was.
    if (!masks || !m_currentDescription || masks->indexOfSelectedItem() < 0 || masks->indexOfSelectedItem() >= names.size())
        return;
    m_currentDescription->setInternalMaskName(names.at(masks->indexOfSelectedItem()));
    m_previewFilter.frameMaskDidChange();
}

void VXMaterialBuilder::addNewShade(QObject *sender)
{
    auto *pullDown = qobject_cast<PopUpButton *>(sender);
    if (!pullDown || !m_currentDescription)
        return;
    // Undoes the two leading items: item 5 is shade 3. The title gives -2, for which value()
    // returns an empty name that finds no settings below.
    const QString name = VXFrameCatalog::shadeNames(m_packagePath).value(pullDown->indexOfSelectedItem() - 2);
    // The menu goes back to its title after each use. This has to follow the line above, which
    // still needs the chosen item.
    pullDown->selectItemAtIndex(0);
    // Headings carry no picture.
    const QVariantMap settings = VXFrameShadeSettings::settingsForFolder(QDir(m_packagePath).filePath(QStringLiteral("Shades"))).value(name);
    const QString url = settings.value(QStringLiteral("url")).toString();
    if (url.isEmpty())
        return;
    auto shade = std::make_shared<VXShadeDescription>(url, QString(), 1.0);
    // Both the material and the rows grow at their end, so the new row's tag matches the new
    // shade's index. The shade lies on top of the stack, and its row comes last.
    m_currentDescription->addShade(shade);
    addShade(*shade, true);
    m_previewFilter.frameShadeDidChange();
}

void VXMaterialBuilder::selectShade(QObject *sender)
{
    auto *shades = qobject_cast<PopUpButton *>(sender);
    const QString name = shades ? VXFrameCatalog::shadeNames(m_packagePath).value(shades->indexOfSelectedItem()) : QString();
    if (!m_currentDescription || name.isEmpty())
        return;
    // The pop-up already shows the new choice, so the rows need no refresh; only the material and
    // the filter have to learn of it.
    m_currentDescription->setShadeName(name, rowTag(sender));
    m_previewFilter.frameShadeDidChange();
}

void VXMaterialBuilder::selectBlendMode(QObject *sender)
{
    auto *modes = qobject_cast<PopUpButton *>(sender);
    const QString mode = modes ? blendModes().value(modes->indexOfSelectedItem()) : QString();
    if (!m_currentDescription || mode.isEmpty())
        return;
    m_currentDescription->setShadeBlendMode(mode, rowTag(sender));
    m_previewFilter.frameShadeDidChange();
}

void VXMaterialBuilder::adjustIntensity(QObject *sender)
{
    auto *slider = qobject_cast<Slider *>(sender);
    if (!slider || !m_currentDescription)
        return;
    // The slider is continuous, so this runs again and again during a drag; the material folds
    // those calls into one undo step.
    m_currentDescription->setShadeIntensity(slider->doubleValue(), rowTag(sender));
    m_previewFilter.frameShadeDidChange();
}

void VXMaterialBuilder::removeShade(QObject *sender)
{
    if (!m_currentDescription)
        return;
    m_currentDescription->removeShadeAtIndex(rowTag(sender));
    // The rows are matched to the shorter stack: the last row goes and the others take over the
    // shades that moved down, which keeps tags and indexes equal.
    setupForFrame(animateLayout);
    m_previewFilter.frameShadeDidChange();
}

// --- The frame pop-up and list ---

int VXMaterialBuilder::userCount() const
{
    return int(m_user.frameIDs().size());
}

QString VXMaterialBuilder::frameIDOfRow(int row) const
{
    if (row < 0)
        return {};
    // The list has no separating row. With 3 user frames, row 2 is the third user frame and row 5
    // is shipped frame 2; a row past the end gives an empty identifier.
    return row < userCount() ? m_user.frameIDs().at(row) : m_system.frameIDs().value(row - userCount());
}

void VXMaterialBuilder::updateFrameButton()
{
    auto *frames = outlet<PopUpButton>(QStringLiteral("framePopupButton"));
    if (!frames)
        return;
    frames->removeAllItems();
    QStringList entries = m_user.frameIDs();
    // The "-" entry takes one position between the two groups, which is why pop-up positions of
    // shipped frames carry an extra 1 that list rows do not.
    entries << QStringLiteral("-") << m_system.frameIDs();
    QVXExtension::addEntries(*frames, entries);
}

void VXMaterialBuilder::frameSelected(QObject *sender)
{
    auto *frames = qobject_cast<PopUpButton *>(sender);
    if (!frames)
        return;
    const int index = frames->indexOfSelectedItem();
    // With 3 user frames, item 6 is shipped frame 2. Item 3, the separating entry, asks for index
    // -1 and gets an empty identifier, as does a pop-up with no selection, so neither shows a
    // frame.
    const QString frameID = index < userCount() ? frameIDOfRow(index) : m_system.frameIDs().value(index - userCount() - 1);
    if (!frameID.isEmpty())
        showFrameWithName(frameID);
}

int VXMaterialBuilder::numberOfRows(const TableView &) const
{
    return userCount() + int(m_system.frameIDs().size());
}

QVariant VXMaterialBuilder::objectValue(const TableView &, int row) const
{
    // A user material shows the name the user gave it; shipped ones their display text.
    const QString frameID = frameIDOfRow(row);
    if (row < userCount()) {
        // A user frame without a name falls through to the localized identifier, as for shipped
        // ones.
        if (const auto frame = m_user.frameWithName(frameID); frame && frame->name())
            return *frame->name();
    }
    return VXLocalizeHelper::localizedString(frameID);
}

std::optional<QColor> VXMaterialBuilder::textColor(const TableView &table, int row)
{
    // Shipped materials are greyed, but stay legible on the selection.
    if (row >= userCount() && row != table.selectedRow())
        return QColor(Qt::gray);
    return std::nullopt;
}

void VXMaterialBuilder::setObjectValue(TableView &table, const QVariant &value, int row)
{
    if (row >= userCount()) {
        platform::foundation::Log::warning(QStringLiteral("System Frames cannot be renamed"));
        return;
    }
    // A refused name leaves the typed text in the cell, so the table is reloaded to show the old
    // one. An accepted rename is announced by the catalogue, and frameDidRename reloads the table
    // then.
    if (!m_user.renameFrameID(frameIDOfRow(row), value.toString()))
        table.reloadData();
}

bool VXMaterialBuilder::shouldSelectRow(TableView &, int row)
{
    // Headings name no material.
    return VXFrameCatalog::frameWithName(frameIDOfRow(row), m_user, m_system) != nullptr;
}

void VXMaterialBuilder::selectionDidChange(TableView &table)
{
    setEnabled(outlet<QWidget>(QStringLiteral("removeFrameButton")), false);
    const int row = table.selectedRow();
    setEnabled(outlet<QWidget>(QStringLiteral("duplicateFrameButton")), row >= 0);
    setEnabled(outlet<QWidget>(QStringLiteral("renameButton")), row >= 0 && row < userCount());
    if (row < 0) {
        // No selection still shows something: the plain frame, with the remove, duplicate and
        // rename buttons off.
        showFrameWithName(plainFrameName);
        return;
    }
    // Showing the frame runs setupForFrame, which sets the remove button from the material; the
    // button's state for a user row is therefore settled after it.
    showFrameWithName(frameIDOfRow(row));
    if (row < userCount())
        setEnabled(outlet<QWidget>(QStringLiteral("removeFrameButton")), true);
}

void VXMaterialBuilder::selectRowOfFrameID(const QString &frameID)
{
    auto *list = outlet<TableView>(QStringLiteral("frameList"));
    const int user = int(m_user.frameIDs().indexOf(frameID));
    const int system = int(m_system.frameIDs().indexOf(frameID));
    // User rows win over shipped ones, as in the pop-up. An identifier in neither catalogue gives
    // -1 and leaves the selection alone.
    const int row = user >= 0 ? user : system >= 0 ? system + userCount() : -1;
    if (list && row >= 0)
        list->selectRow(row);
}

// --- New, duplicate, rename and remove ---

QString VXMaterialBuilder::addUserFrame(const QVariantMap &material, const QString &baseName)
{
    auto *list = outlet<TableView>(QStringLiteral("frameList"));
    // A rename in progress ends before the list changes under it.
    if (list)
        list->endEditing(true);
    const QStringList taken = m_user.frameNames() + m_system.frameNames();
    QString name = baseName;
    // Names of both catalogues count as taken, so with "New Frame" and "New Frame 2" present the
    // next one is "New Frame 3".
    for (qulonglong counter = 2; taken.contains(name); ++counter)
        name = QStringLiteral("%1 %2").arg(baseName).arg(counter);
    auto frame = std::make_shared<VXFrameDescription>(material, m_packagePath, true);
    // Named before it is added, since the new frame is looked up by this name a few lines below.
    frame->setName(name);
    m_user.addFrame(frame, UserDefaults::standard());
    if (list)
        list->reloadData();
    updateFrameButton();
    // The list works with identifiers, not names, so the new frame's row is found through its
    // identifier. The row is then selected and opened for typing a name.
    const std::optional<QString> frameID = m_user.frameIDForName(name);
    if (frameID && list) {
        const int row = int(m_user.frameIDs().indexOf(*frameID));
        list->selectRow(row);
        list->editRow(row);
    }
    return name;
}

void VXMaterialBuilder::addUserFrame(QObject *)
{
    addUserFrame(defaultMaterial(), QCoreApplication::translate("VXMaterialBuilder", "New Frame"));
}

void VXMaterialBuilder::duplicateFrame(QObject *)
{
    if (!m_currentDescription || m_currentDescription == VXFrameCatalog::plainFrame())
        return;
    // A material without a name of its own is copied under the display text of the identifier it
    // was shown by.
    const QString shown = m_currentDescription->name().value_or(VXLocalizeHelper::localizedString(m_shownName));
    // The copy is built from the saved dictionary, so it shares no shade objects with the original
    // and is editable even when the source is a shipped frame.
    addUserFrame(m_currentDescription->saveDictionary(), shown);
}

void VXMaterialBuilder::removeUserFrame(QObject *)
{
    auto *list = outlet<TableView>(QStringLiteral("frameList"));
    if (!list || list->selectedRow() < 0 || list->selectedRow() >= userCount())
        return;
    list->endEditing(true);
    // The row is read again because ending the edit may have stored a rename, which reloads the
    // list. The window is refreshed by frameWasRemoved when the catalogue announces the removal.
    m_user.removeFrameAtIndex(list->selectedRow());
}

void VXMaterialBuilder::renameFrame(QObject *)
{
    auto *list = outlet<TableView>(QStringLiteral("frameList"));
    // Shipped rows are not opened for editing; setObjectValue would turn their new name down
    // anyway.
    if (list && list->selectedRow() >= 0 && list->selectedRow() < userCount())
        list->editRow(list->selectedRow());
}

void VXMaterialBuilder::frameDidRename(const QVariantMap &userInfo)
{
    if (auto *list = outlet<TableView>(QStringLiteral("frameList")))
        list->reloadData();
    updateFrameButton();
    const auto renamed = VXFrameCatalog::frameWithName(userInfo.value(QStringLiteral("Name")).toString(), m_user, m_system);
    // Compares the objects themselves: the row is selected again if the renamed frame is the one
    // being shown, and a rename of another frame leaves the selection alone.
    if (renamed && renamed == m_currentDescription)
        selectRowOfFrameID(userInfo.value(QStringLiteral("ID")).toString());
}

void VXMaterialBuilder::frameWasAdded()
{
    auto *list = outlet<TableView>(QStringLiteral("frameList"));
    if (!list)
        return;
    const int row = list->selectedRow();
    const QString selected = row >= 0 && row < userCount() ? frameIDOfRow(row) : QString();
    list->reloadData();
    if (!selected.isEmpty())
        selectRowOfFrameID(selected);
}

void VXMaterialBuilder::frameWasRemoved()
{
    auto *list = outlet<TableView>(QStringLiteral("frameList"));
    if (!list)
        return;
    list->reloadData();
    // The pop-up is rebuilt before the selection is handled, as showing a frame selects an item by
    // its new position.
    updateFrameButton();
    // Called directly so that the removed material leaves the preview: the row now selected is
    // shown, or the plain frame if there is none.
    selectionDidChange(*list);
}
