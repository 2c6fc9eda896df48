#pragma once

#include "application/package/LMHolder.h"
#include "application/editing/LMHolderGeometry.h"
#include "application/holders/LMHolderOverlay.h"
#include "application/holders/LMImageholderModel.h"

#include "library/controls/VXRotationViewDelegate.h"
#include "library/effects/VXEffect.h"
#include "library/effects/VXEffectPickerDelegate.h"
#include "library/effects/VXEffectSuccessor.h"
#include "library/foundation/VXCachedImage.h"
#include "library/foundation/VXKeyValueCoding.h"
#include "library/panels/VXImageCatalogDelegate.h"
#include "library/panels/VXSingleButtonPanelDelegate.h"
#include "platform/appkit/View.h"
#include "platform/foundation/Timer.h"
#include "platform/imaging/Image.h"

#include <QColorSpace>
#include <QPointer>
#include <QSizeF>

#include <memory>
#include <vector>

class LMEnvironment;
class LMHolderOwner;
class LMHolderSettingsPanel;
class LMImageLoad;
class LMTextureRenderer;

namespace platform::appkit {
class EventMonitor;
}
namespace platform::foundation {
class UndoManager;
}
namespace platform::appkit {
class OpenSavePanel;
}

// One image on a theme's canvas: which image it shows and under which name, where that image
// lies, how it is moved, zoomed, turned and mirrored inside the holder, the chain of effects it
// passes through, and the texture the result is rendered into off the main thread. The base of
// the canvas, the placed holders and the text holders.
//
// Its state is its model (LMImageholderModel, or the model of its subclass's kind), which it shows
// and edits; that model reads the holder's description and writes it back alone, so that both give
// an equal holder, and the view shows what it read.
// Names from descriptions are only ever looked up inside the package, the copied resources and
// the application's resources (LMImageLocator). Every change the person makes is undoable
// through the theme's undo manager, the edits of one drag forming one step. Crops and chain runs
// are coalesced on timers of the current clock; the texture belongs to the newest finished render.
// Main thread only.
class LMBasicImageholderView : public platform::appkit::View,
                               public LMHolder,
                               public VXEffectSuccessor,
                               public VXKeyValueCoding,
                               public VXRotationViewDelegate,
                               public VXSingleButtonPanelDelegate,
                               public VXImageCatalogDelegate,
                               public VXEffectPickerDelegate {
    Q_OBJECT

public:
    static inline const QString imageViewChangedNotification = QStringLiteral("ImageViewChanged");
    static inline const QString effectsPasteboardType = QStringLiteral("qvx.effects");
    static inline const QString effectSettingsPasteboardType = QStringLiteral("qvx.effect.settings");
    static constexpr double effectUpdateDelay = 0.1;
    static constexpr double effectReleaseDelay = 60.0;
    static constexpr double cropDelay = 0.3;

    // A holder made for a theme (`initForTheme:`); without one it has size and canvas (1, 1).
    // The view shows `model`, or a new model of its own when none is given.
    explicit LMBasicImageholderView(LMHolderOwner *theme = nullptr, std::shared_ptr<LMImageholderModel> model = nullptr);
    ~LMBasicImageholderView() override;

    // The holder's state that this view shows and edits; it outlives the view while it is kept.
    std::shared_ptr<LMImageholderModel> model() const { return m_model; }
    std::shared_ptr<LMHolderState> holderState() const override { return m_model; }

    // The shared empty image ("NoImage").
    static VXCachedImage::Pointer emptyImage();
    // The model finds its named pictures in the same package folder.
    void setBundle(const QString &packagePath) override;

    // --- Content ---
    // Waits for an image still being read from the package.
    VXCachedImage::Pointer image();
    // True while the image named by the description is read in the background.
    bool isLoadingImage() const { return m_model->isLoading(); }
    virtual void setImage(VXCachedImage::Pointer image);
    QString imageName() const { return m_model->imageName(); }
    void setImageName(const QString &name);
    // A text holder is named by its text.
    QString displayName() const { return m_model->holderName(); }
    void setDisplayName(const QString &name);
    QString cloudIdentifier() const { return m_model->cloudIdentifier(); }
    void setCloudIdentifier(const QString &identifier);
    int imageLocation() const { return m_model->imageLocation(); }
    void setImageLocation(int location);
    int imageType() const { return m_model->imageType(); }
    void setImageType(int type);
    bool imageInside() const { return m_model->transform().inside; }
    void setImageInside(bool inside);
    bool isProtected() const { return m_model->isProtected(); }
    void setIsProtected(bool isProtected) override;
    bool isEditable() const override;
    void removeImage();

    LMHolderOwner *theme() const;
    void setTheme(LMHolderOwner *theme);
    // The theme as the poster of its notifications; none without a theme.
    QObject *themeObject() const { return m_themeObject; }
    LMEnvironment *environment() const { return m_environment; }
    virtual void setEnvironment(LMEnvironment *environment) { m_environment = environment; }
    bool undoEnabled() const { return m_undoEnabled; }
    void setUndoEnabled(bool enabled) override { m_undoEnabled = enabled; }
    platform::foundation::UndoManager *undoManager() const;
    // Set while a trackpad gesture edits the holder, so that its edits form one step.
    void setGestureRunning(bool running) { m_gestureRunning = running; }

    QColorSpace colorSpace() const { return m_colorSpace; }
    QRectF imageExtent() const { return m_imageExtent; }
    QSizeF holderSize() const { return m_model->holderSize(); }
    void setHolderSize(QSizeF size) { m_model->setHolderSize(size); }
    QSizeF canvasSize() const { return m_canvasSize; }
    void setCanvasSize(QSizeF size);

    // Makes the image (or the file found for the name) the holder's image, through the model,
    // in one undo group.
    void loadImage(VXCachedImage::Pointer image, const QString &name);
    std::optional<QString> pathForImageName(const QString &name) const;
    static int imageLocationForPath(const std::optional<QString> &path);
    static int imageTypeForImageLocation(int location);
    static QString baseNameFor(const QString &path);
    // A name not among `names`: no name gives 8 random characters; a missing extension is "png".
    static QString uniqueName(const std::optional<QString> &name, const QStringList &names)
    {
        return LMImageholderModel::uniqueName(name, names);
    }

    // --- Overlay ---
    // A name from a description, the person's file as a path, or empty; in one undo step.
    void setOverlayName(const QString &name);
    QString overlayName() const { return m_model->overlay().name(); }
    bool hasOverlayImage() const { return m_model->overlay().hasImage(); }
    bool isBundleOverlay() const { return m_model->overlay().isBundleOverlay(); }
    void setOverlayBlendName(const QString &name);
    QString overlayBlendName() const { return m_model->overlay().blendName(); }
    void setOverlayIntensity(std::optional<double> intensity);
    std::optional<double> overlayIntensity() const { return m_model->overlay().intensity(); }

    // --- Settings panel ---
    // The panel the holder's list row shows, made on first demand.
    LMHolderSettingsPanel &settingsPanel();
    // The localised names of the chain's effects, joined by " • "; empty for an empty chain.
    QString effectsSubtitle() const;

    // --- Drop badge, catalogue and open panel ---
    bool showsDropZone() const { return m_showsDropZone; }
    // Moves the shared badge onto this holder, or off it when it is here.
    virtual void showDropZone(bool show);
    // The catalogue category for this holder: 0 backgrounds, 1 objects.
    int imageCatalogCategory() const;
    // Makes this holder the catalogue's one delegate, or ends that when it already is; answers
    // whether it is the delegate afterwards. The catalogue shows imageCatalogCategory().
    bool showImageCatalog();
    // The one place the catalogue is shown from: this holder becomes its delegate, on the
    // category given, and the drawer, read from the two functions below, slides out over the
    // holder's window when it has one.
    void presentImageCatalog(int category);
    static LMBasicImageholderView *imageCatalogDelegate();
    static int imageCatalogShownCategory();
    // Choosing a picture loads it in one undo step; closing lets a protected holder go.
    void imageCatalogSelectImageWithPath(const QString &path);
    void imageCatalogDidClose();
    void imageCatalogSelectImageWithPath(VXImageCatalog *catalog, const QString &path) override;
    void imageCatalogDidClose(VXImageCatalog *catalog) override;
    // Asks for a picture or a PDF, as a sheet when the holder is in a window.
    platform::appkit::OpenSavePanel *showOpenDialog();
    // A double click's request: the catalogue for the application's backgrounds and objects,
    // the open panel for anything else.
    void askForNewImage();
    // Set by holders whose picture is not a replaceable image (text).
    bool forbidImageReplacement() const { return m_forbidImageReplacement; }
    void setForbidImageReplacement(bool forbid) { m_forbidImageReplacement = forbid; }
    // The open panel's end: result 1 loads the chosen file; a protected holder is let go.
    void openPanelDidEnd(int result, const QString &path);

public slots:
    void dropSymbolWasClicked();

public:
    // --- Description ---
    void setupWithDictionary(const QVariantMap &description) override;
    QVariantMap saveDictionaryWithResources(QVariantMap &resources, bool suppressImages) override;
    // A copy in memory: images as objects, the location included.
    QVariantMap saveDictionary();
    bool isTextHolder() const override { return false; }

    // --- Effect chain ---
    const std::vector<std::unique_ptr<VXEffect>> &effectsChain() const { return m_model->effects(); }
    void setupEffects(const QVariantList &settings);
    // Appends the effect. The person's additions (with the holder's undo on) go through the
    // settings panel's effect list, made for them when needed, so each is one undo step.
    void addEffect(std::unique_ptr<VXEffect> effect);
    void insertEffect(std::unique_ptr<VXEffect> effect, qsizetype index);
    void moveEffectFromIndex(qsizetype from, qsizetype to);
    void removeEffectAtIndex(qsizetype index);
    // Takes the effect out of the chain without ending it; null when it is not in the chain.
    std::unique_ptr<VXEffect> takeEffect(const VXEffect *effect);
    QVariantList effectsSettings() const;
    bool canCopyEffects() const { return !m_model->effects().empty(); }
    void updateEffectSuccessors();
    void updateEffectsInstantly(bool now);
    void updateEffectsTimed();
    QVariantMap globalEffectSettings();
    void setGlobalEffectSettings(const QVariantMap &globals);
    void activateEffectsChain();
    // How many times the chain has run (one per coalesced update).
    int effectRuns() const { return m_effectRuns; }

    void copyAllEffects();
    void pasteAllEffects();
    bool acceptsPasteboard() const;
    void copyEffectSettings(qsizetype index);
    bool acceptPasteForEffect(qsizetype index) const;
    void pasteEffectSettings(qsizetype index);

    // The effect picker's preview: an effect shown on top of the current result, none to end.
    void effectPickerPreviewing(VXEffect *effect);
    void effectPickerDidSelectEffect(std::unique_ptr<VXEffect> effect);
    // The shared picker over the settings panel's "Add Effect" button, previewing live on this
    // holder; a choice joins the chain as one undo step.
    void showEffectAddEffectPanel();
    void effectPickerPreviewing(VXEffectPicker *picker, std::unique_ptr<VXEffect> effect) override;
    void effectPickerDidSelectEffect(VXEffectPicker *picker, std::unique_ptr<VXEffect> effect) override;

    // --- Holder list row ---
    // What the holder's row in the holder list shows: its title, subtitle and icon, and the
    // settings panel the open row holds with its height (none and 0 when the holder's class has
    // no settings interface).
    virtual QString settingsTitle() const { return m_model->displayName(); }
    virtual QString settingsSubtitle() const;
    virtual QImage settingsIcon() const;
    virtual QWidget *settingsView();
    virtual double settingsHeight();
    // The layout part of the settings panel has been loaded: a subclass adds its own pages.
    virtual void settingsLayoutDidLoad(QWidget *) {}

    // --- Crop and transform ---
    // How a crop shrinks the picture: as highQualityScaling() says, or always by the slower
    // resampling that keeps detail, as the final render asks.
    enum class Scaling { asSet, highQuality };
    platform::imaging::Image cropToSize(QSizeF area, QSizeF global, double scale, Scaling scaling = Scaling::asSet);
    // The picture a crop starts from: the model's (its photo, or the drawing of its own picture).
    platform::imaging::Image inputImageForSize(QSizeF size);
    // When the crop is made anew: at once; on the next pass of the event loop, however often it
    // is asked for before; or once the changes have paused for cropDelay.
    enum class CropUpdate { now, nextPass, afterPause };
    void updateCrop(CropUpdate when);
    void updateCropTimed();
    void updateScreenCropTimed();
    void updateDrawMode();
    void adaptToRenderTime(double seconds);
    virtual void updateImageArea();
    // The image's rectangle inside the holder's drawing, in pixels.
    QRectF imageArea() const { return m_imageArea; }
    platform::imaging::Image croppedImage();
    QRectF cropExtent() const { return m_cropExtent; }
    QVariantMap globalsForSize(QSizeF size, double scale) const;
    QSizeF sizeForGlobalSize(QSizeF global) const { return m_model->sizeOnCanvas(global); }
    // Pixels per point of the holder's window's screen, at least 1.
    double screenScale() const { return m_screenScale; }
    void setScreenScale(double scale);
    // Takes the scale of the screen the holder's window is on now.
    void updateScreenScale();
    // What the picture is drawn for: the screen at a reduced scale while renders are slow, or the
    // screen at its full scale.
    enum class DrawMode { reducedScreen, fullScreen };
    DrawMode drawMode() const { return m_drawMode; }
    // Whether the picture shown is the final one: drawn at the screen's full scale (a slow render
    // draws smaller first) with no crop or effect update waiting on its timer.
    bool showsFinalPicture() const;
    double renderTimeFactor() const { return m_renderTimeFactor; }
    void setRenderTimeFactor(double factor) { m_renderTimeFactor = factor; }
    bool highQualityScaling() const { return m_highQualityScaling; }
    void setHighQualityScaling(bool on) { m_highQualityScaling = on; }
    // True while the person holds Control: crops are then made at full resolution.
    void setControlKeyHeld(bool held) { m_controlHeld = held; }

    QPointF imagePosition() const { return m_model->transform().position; }
    void setImagePosition(QPointF position);
    double imagePosX() const { return imagePosition().x(); }
    double imagePosY() const { return imagePosition().y(); }
    void setImagePosX(double x) { setImagePosition({x, imagePosY()}); }
    void setImagePosY(double y) { setImagePosition({imagePosX(), y}); }
    double imageScale() const { return m_model->transform().scale; }
    void setImageScale(double scale);
    double imageRotation() const { return m_model->transform().rotation; }
    void setImageRotation(double degrees);
    bool imageFlipped() const { return m_model->transform().flipped; }
    void setImageFlipped(bool flipped);
    void flipImage() { setImageFlipped(!imageFlipped()); }
    double aspectRatio() const { return m_model->aspectRatio(); }
    virtual void setAspectRatio(double ratio);
    // Whether the holder's shape follows its aspect ratio; a free holder takes any shape.
    virtual bool keepsAspectRatio() const { return true; }

    LMHolderGeometry::Snap snapAt(QPointF position, double scale) const;
    QPointF snapImageCenter(QPointF position) const;
    double snapImageScale(double scale) const;
    // The canvas width at which the holder's picture shows at full resolution.
    virtual double maxCanvasWidth() const;

    // --- Rendering ---
    void setInputImage(const platform::imaging::Image &image) override;
    void setGlobalSettings(const QVariantMap &) override {}
    void removeImageInput() override {}
    void addResourcesToArray(QStringList &) override {}
    void renderImage(const platform::imaging::Image &image);
    QImage texture() const { return m_texture; }
    virtual void setTexture(const QImage &texture) { m_texture = texture; }
    QRectF effectExtent() const { return m_effectExtent; }
    virtual void setEffectExtent(const QRectF &extent) { m_effectExtent = extent; }
    // The finished picture for a canvas of `global` pixels, made from the model alone
    // (LMHolderRenderer), and where it lies relative to the holder.
    platform::imaging::Image ciImageForSize(QSizeF global, Scaling scaling = Scaling::asSet);
    QImage imageForSize(QSizeF global);
    QRectF printExtent() const { return m_printExtent; }
    const LMTextureRenderer &renderer() const { return *m_renderer; }
    // Blocks until the texture job in flight has run; its completion still needs the main loop.
    void waitForRender();

    void setValue(const QString &key, const QVariant &value) override;

    // --- Activation, hover and the lock hint ---
    static constexpr double lockHintDuration = 3.0;
    static constexpr double lockHintHoveredDuration = 30.0;
    static constexpr double lockHintLeftDuration = 0.3;
    // Below right of the pointer, clear of any cursor picture.
    static constexpr QPoint lockHintOffset{18, 22};
    bool isActive() const { return m_isActive; }
    // Posts "IVChanged" with the holder when it becomes active, without when it stops.
    virtual void setIsActive(bool active);
    bool contentEditing() const { return m_contentEditing; }
    virtual void setContentEditing(bool editing) { m_contentEditing = editing; }
    void toggleEditingMode() { setContentEditing(!m_contentEditing); }
    // The view holding the editing controls while the holder is active; none by default.
    virtual platform::appkit::View *editingContainer() const { return nullptr; }
    // The ring that turns and scales the image inside the holder.
    virtual VXRotationView *imageRotationView() const { return nullptr; }
    virtual void updateFocusRing();
    bool hasFocusRing() const;
    bool mouseInside() const { return m_mouseInside; }
    void setMouseInside(bool inside);
    // The name of the area over the bounds that reports the pointer entering and leaving.
    static inline const QString hoverAreaName = QStringLiteral("LMHolderHover");
    // Covers the bounds anew and tells the hover where the pointer is now.
    void updateTrackingAreas() override;
    virtual void updateHintNCursor();
    virtual QString hintForName(const QString &name) const { return name; }
    bool showsLock() const { return m_showsLock; }
    virtual void setShowsLock(bool shows);
    void hideProtection();
    bool lockHintRunning() const;
    void restartLockHint(double seconds);
    bool justSwitchedToFirstResponder() const { return m_justSwitchedToFirstResponder; }
    bool isMouseDown() const { return m_mouseDown; }
    void panelChangedHovered(VXSingleButtonPanel *panel, bool hovered) override;
    void panelWasClicked(VXSingleButtonPanel *panel) override;
    void panelDidHide(VXSingleButtonPanel *panel) override;

    // --- Moving, zooming and turning the image ---
    bool answersRescale() const override { return true; }
    void rotationViewDidRotateTo(VXRotationView *ring, double degrees, bool inProgress) override;
    void rotationViewDidResizeTo(VXRotationView *ring, double factor, bool inProgress) override;
    // Guide lines of the image's snapped features, the centre's only when asked.
    void showSnaps(bool includeCentre);
    void doneSnapping();
    // Moves the image by holder points, y up.
    void nudgeImage(QPointF points);

signals:
    // A bound property changed; "imageScale" is announced a pass late when a value was limited.
    void valueChanged(const QString &key);

protected:
    // Follows a photo the model took: one undo group of what it replaced, and the picture shown.
    virtual void followPhoto(const LMImageholderModel::Replaced &replaced);
    bool event(QEvent *event) override;
    void mouseDown(const platform::appkit::Event &event) override;
    void mouseDragged(const platform::appkit::Event &event) override;
    void mouseUp(const platform::appkit::Event &event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    void magnify(const platform::appkit::Event &event) override;
    void rotate(const platform::appkit::Event &event) override;
    virtual void endGesture();
    // True for the trackpad's end of a gesture, which has been handled.
    bool endsGesture(QEvent *event);
    void installImageKeyCommands();
    // The modifier keys of the newest mouse event, for reports that come without their own.
    Qt::KeyboardModifiers lastModifiers() const { return m_lastModifiers; }
    void setLastModifiers(Qt::KeyboardModifiers modifiers) { m_lastModifiers = modifiers; }
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void setMouseDown(bool down) { m_mouseDown = down; }
    // The start of every press: whether it may edit, where it began, the keys held.
    void beginPress(const platform::appkit::Event &event);
    void noteDrag(const platform::appkit::Event &event);
    // The text holder another view's double click at the event was meant for: one whose box
    // lies over this holder there; none by default.
    virtual LMBasicImageholderView *textMeantByDoubleClick(const platform::appkit::Event &) { return nullptr; }
    void setJustSwitchedToFirstResponder(bool on) { m_justSwitchedToFirstResponder = on; }
    // The press of the present mouse gesture: start, image position and image area at its start.
    bool isEditingPress() const { return m_isEditing; }
    void setEditingPress(bool editing) { m_isEditing = editing; }
    QPointF startLocation() const { return m_startLocation; }
    void setStartLocation(QPointF location) { m_startLocation = location; }
    QPointF orgPoint() const { return m_orgPoint; }
    void setOrgPoint(QPointF point) { m_orgPoint = point; }
    QRectF orgImageArea() const { return m_orgImageArea; }
    void setOrgImageArea(const QRectF &area) { m_orgImageArea = area; }
    // The trackpad gestures running, as bits.
    enum Gesture : unsigned { magnifyGesture = 1u << 0, rotateGesture = 1u << 1 };
    unsigned gesturesInProgress() const { return m_gestures; }
    void addGesture(Gesture gesture);
    // The image position for a pointer moved by `delta` (layer points, y down) since the press.
    void dragImageBy(QPointF delta, Qt::KeyboardModifiers modifiers);
    // Margin between the holder's edge and its image area, kept by the guide lines.
    virtual double guideMargin() const { return 0; }
    // The hint and cursor owner key of this holder in its window.
    QVariant ownerKey() const;
    void resizeEvent(QResizeEvent *event) override;
    // One undoable step of the key back to the value, unless undo is off.
    void registerUndo(const QString &key, const QVariant &value);
    // The stand-in input for a crop that has nothing to show.
    static platform::imaging::Image emptyCropImage();
    bool gestureRunning() const { return m_gestureRunning; }
    // The badge inviting a photo follows the area while this holder shows it.
    void setImageArea(const QRectF &area);
    // Gives the drop badge, when this holder shows it, the frame of the image area.
    virtual void placeDropBadge();

private:
    // The model's description once a name is given and a picture being read is in.
    QVariantMap describe(QVariantMap *resources, bool suppressImages);
    // Gives a missing picture name and waits for a picture still being read.
    void prepareDescription();
    void generalSetup();
    void setDefaults();
    bool isInWindow() const { return parentWidget() != nullptr; }
    // Made active as a click makes it, with the keyboard.
    void activateByClick();
    void doubleClicked(const platform::appkit::Event &event);
    void windowChanged();
    void cleanEffectsChainTimed();
    VXEffectSuccessor *firstSuccessor();
    void startUpdateTimer();
    void observe(VXEffect &effect);
    void effectChainChanged();
    QString newImageName(const QString &forName);
    // Shows the model's picture anew: its extent and crop.
    void showImageTaken();
    // Gives the model the picture just shown when it is final, for previews drawn from it.
    void keepFinalPicture();

    // The theme may end before a holder its rows still keep: its owner is asked only while the
    // theme's object lives.
    QPointer<QObject> m_themeObject;
    LMHolderOwner *m_theme = nullptr;
    LMEnvironment *m_environment = nullptr;
    // The holder's state; this view shows it and turns the person's edits into its changes.
    std::shared_ptr<LMImageholderModel> m_model;
    bool m_undoEnabled = true;
    bool m_gestureRunning = false;
    QColorSpace m_colorSpace;
    QRectF m_imageExtent;
    QSizeF m_canvasSize{1, 1};
    bool m_showsDropZone = false;
    bool m_forbidImageReplacement = false;
    bool catalogDelegateIsThis() const;
    LMHolderSettingsPanel *m_settingsPanel = nullptr;
    void setOverlayNameChosen(const QString &name, bool chosen);
    void updateOverlay();
    QRectF m_imageArea;
    platform::imaging::Image m_croppedImage;
    QRectF m_cropExtent;
    double m_screenScale = 1.0;
    DrawMode m_drawMode = DrawMode::fullScreen;
    double m_renderTimeFactor = 1.0;
    double m_lastRenderTime = 0;
    bool m_highQualityScaling = false;
    bool m_controlHeld = false;
    bool m_updatingCrop = false;
    std::shared_ptr<platform::foundation::Timer> m_updateCropTimer;
    std::shared_ptr<platform::foundation::Timer> m_updateScreenCropTimer;

    bool m_effectChainNeedsUpdate = true;
    QVariantMap m_globalEffectSettings;
    bool m_hasGlobalSettings = false;
    std::shared_ptr<platform::foundation::Timer> m_updateEffectsTimer;
    std::shared_ptr<platform::foundation::Timer> m_cleanEffectsTimer;
    platform::imaging::Image m_preNewEffect;
    // The effect the picker previews; it lives until the next preview or the choice.
    std::unique_ptr<VXEffect> m_previewedEffect;
    int m_effectRuns = 0;
    bool m_wasInWindow = false;

    // Reads the package's image in the background; its header gives extent and alpha at once.
    void startLoad(const QString &path);
    void finishLoad();

    // Activation, hover, the lock hint and the present press.
    bool m_isActive = false;
    bool m_contentEditing = false;
    bool m_mouseInside = false;
    bool m_showsLock = false;
    bool m_justSwitchedToFirstResponder = false;
    bool m_mouseDown = false;
    bool m_isEditing = false;
    QPointF m_startLocation;
    QPointF m_orgPoint;
    QRectF m_orgImageArea;
    unsigned m_gestures = 0;
    Qt::KeyboardModifiers m_lastModifiers;
    QPointF m_pressLocation;
    bool m_pressMoved = false;
    double m_newBaseImageScale = 1;
    double m_newBaseImageRotation = 0;
    bool m_isScalingImageRing = false;
    bool m_isRotatingImageRing = false;
    std::unique_ptr<platform::appkit::EventMonitor> m_hideContainerMonitor;
    std::shared_ptr<platform::foundation::Timer> m_hideProtectionTimer;
    void applyImageScale(double scale, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<LMTextureRenderer> m_renderer;
    QImage m_texture;
    QRectF m_effectExtent{0, 0, 1, 1};
    QRectF m_printExtent;
};
