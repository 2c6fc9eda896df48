#pragma once

#include "application/holders/LMHolderEditingDelegate.h"
#include "application/windows/LMMiniToolbarDelegate.h"
#include "application/package/LMHolderOwner.h"
#include "application/package/LMNameProvider.h"
#include "application/editing/LMSnapping.h"

#include "platform/imaging/Image.h"

#include <QImage>
#include <QSizeF>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class LMBasicImageholderView;
class LMCanvasModel;
class LMCanvasView;
class LMExportController;
class LMHolder;
class LMHolderState;
class LMImageholderModel;
class LMKeptHolder;
class LMLoadingView;
class LMWindowController;
class VXListView;
struct VXListViewDelegate;

Q_DECLARE_OPAQUE_POINTER(LMHolder *)
Q_DECLARE_METATYPE(LMHolder *)
class QAction;
class QListWidget;
class QWidget;

namespace platform::controls {
class TextView;
}
namespace platform::foundation {
class Timer;
class UndoManager;
}

// One open theme: the package it shows, its canvas and its holders from back to front, the two
// default holders that new holders copy, its protection and the counter that names the person's
// images. It reads a package's description into that state and writes it back, so that a
// description saved and read again gives the same theme. Main thread only.
//
// The holder list is row 0 for the canvas and rows 1… for the holders (`fixed` is 1), each shown
// by its LMListEntry; selecting a row selects its holder in the window. The canvas's model is read
// from the description and saves the canvas, with or without a view; the view shows a canvas on
// that model, with the placed holders as its subviews. The holder list owns the holders (shared): the canvas only shows them and lets
// them go when it closes, never deleting them.
class VXHintController;

class LMThemeController : public QObject,
                          public LMNameProvider,
                          public LMHolderOwner,
                          public LMMiniToolbarDelegate,
                          public LMHolderEditingDelegate {
    Q_OBJECT

public:
    static inline const QString markEntryNotification = QStringLiteral("MarkEntry");
    static inline const QString unMarkEntryNotification = QStringLiteral("UnMarkEntry");
    static inline const QString selectedHolderRemovedNotification = QStringLiteral("IVChanged");
    // Posted by a holder's row, with this theme as object and the holder (an LMHolder pointer)
    // under markedHolderKey, when the person marks or unmarks the row.
    static inline const QString shouldMarkEntryNotification = QStringLiteral("ShouldMarkEntry");
    static inline const QString shouldUnMarkEntryNotification = QStringLiteral("ShouldUnMarkEntry");
    static inline const QString markedHolderKey = QStringLiteral("MarkedHolder");
    static constexpr int fixed = 1;
    static constexpr qsizetype notFound = std::numeric_limits<qsizetype>::max();
    // Row features: 1 deletable, 2 draggable, 4 markable, 16 title editable.
    static constexpr int textHolderFeatures = 7;
    static constexpr int imageHolderFeatures = 23;
    // The most holders a theme has. The largest shipped template has 8, a person's wall of
    // photos ten by ten 100; 500 leave five times that, while a document of them still opens and
    // saves on a desktop (some 7 MB a photo holder, 3.5 GB in all; saved in seconds). A package
    // of more is not opened, and adding beyond is refused, each saying so.
    static constexpr int maximumHolderCount = 500;

    LMThemeController();
    ~LMThemeController() override;

    // The package of the blank template every theme starts from.
    static QString blankWidescreenTemplate();
    // The description of the package at the path; none with the reason when it has no readable
    // description, or one that cannot stand for a theme.
    static std::optional<QVariantMap> readDescription(const QString &packagePath, QString *problem);

    QString loadBundle() const { return m_loadBundle; }
    void setLoadBundle(const QString &packagePath) { m_loadBundle = packagePath; }
    // Shows loadBundle(); a package without a usable description shows as an empty theme.
    void loadTemplate();
    // Shows the package with a description already read: copies its extra resources, then
    // replaces the theme with the description. Loading is never undoable.
    void showPackage(const QString &packagePath, const QVariantMap &description);
    void loadThemeDescription(const QVariantMap &description);

    QObject *ownerObject() override { return this; }
    platform::foundation::UndoManager *undoManager() const override { return m_undoManager; }
    void setUndoManager(platform::foundation::UndoManager *undoManager) { m_undoManager = undoManager; }
    LMNameProvider *nameProvider() const { return m_nameProvider; }
    void setNameProvider(LMNameProvider *provider) { m_nameProvider = provider; }
    QString fileBaseName() const override;
    QString displayName() const override;

    // Holders, from back to front.
    const std::vector<std::shared_ptr<LMHolder>> &holders() const { return m_holders; }
    // The state of one of the theme's holders apart from any view: a listed holder's (the list's
    // models are in the holders' order), the canvas's or a default holder's. None for a holder
    // the theme does not have, or one that only describes itself.
    std::shared_ptr<LMHolderState> modelOf(const LMHolder *holder) const;
    LMHolder *addPlaceHolderWithSettings(const QVariantMap &settings, const QString &bundle);
    // Puts the holder at the row and numbers the holders again.
    void insertHolder(const std::shared_ptr<LMHolder> &holder, qsizetype row);
    void moveHolder(qsizetype fromRow, qsizetype toRow);
    // Removes the holder's row; a holder not in the list is only reported.
    void placeholderShouldDelete(LMHolder *holder);
    void reorderPlaceholders() override;
    // The row of the holder; notFound when it is not in the list.
    qsizetype indexForPlaceholder(const LMHolder *holder) const;
    static int featuresForHolder(const LMHolder &holder);
    // The selected holder while it is the canvas or in the list; none otherwise.
    LMHolder *selectedHolder() const;
    // The canvas as a holder: the one shown, else one that only stands for the canvas's row.
    LMHolder *canvasHolder() const;
    // The selected row: 0 for the canvas, notFound without a selection.
    qsizetype selectedRow() const;
    // The holder of the selected row: a holder of the list, or the canvas (row 0). Also selects
    // the holder in the window, once the theme has its view.
    void selectPlaceholder(LMHolder *holder);
    // The window's selection changed (a click on a holder, on its row or on the backdrop): the
    // commands act on that holder from now on.
    void selectionDidChange(LMBasicImageholderView *view);

    // Additions from the editing tool bar and the menu. Each new holder starts from the default
    // holder of its kind (image, text) or a built-in description (object, watermark), goes on top
    // of all others and is selected; its starting values are no undo steps of their own.
    LMHolder *addImageForToolbar();
    LMHolder *addTextForToolbar();
    LMHolder *addObjectForToolbar();
    LMHolder *addWatermarkForToolbar();
    // The mini tool bar's requests; its open state is kept for the description.
    void addImageForToolbar(LMMiniToolbar *) override { addImageForToolbar(); }
    void addTextForToolbar(LMMiniToolbar *) override { addTextForToolbar(); }
    void addObjectForToolbar(LMMiniToolbar *) override { addObjectForToolbar(); }
    void addWatermarkForToolbar(LMMiniToolbar *) override { addWatermarkForToolbar(); }
    // The bar opened or closed; closing it deactivates a selected holder that is not editable.
    void toolbarChangedFixed(LMMiniToolbar *, bool open) override;
    // The same additions from the menu.
    Q_INVOKABLE void addImage(QObject *) { addImageForToolbar(); }
    Q_INVOKABLE void addText(QObject *) { addTextForToolbar(); }
    Q_INVOKABLE void addObject(QObject *) { addObjectForToolbar(); }
    Q_INVOKABLE void addWatermark(QObject *) { addWatermarkForToolbar(); }
    static QVariantMap builtInObjectHolder();
    static QVariantMap builtInWatermark();

    double aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(double ratio);
    // The canvas's text once it shows the theme: the person may have edited it.
    QString descriptionString() const;
    bool isToolbarOpen() const { return m_toolbarOpen; }
    void setToolbarOpen(bool open) { m_toolbarOpen = open; }

    bool isProtected() const { return m_isProtected; }
    void setIsProtected(bool isProtected);
    bool isEditable() const override { return !m_isProtected; }

    // Default holders: a holder of the list, or one of their own that no row shows.
    LMHolder *markedImageholder() const { return m_markedImageholder.get(); }
    LMHolder *markedTextholder() const { return m_markedTextholder.get(); }
    void setMarkedImageholder(const std::shared_ptr<LMHolder> &holder);
    void setMarkedTextholder(const std::shared_ptr<LMHolder> &holder);
    // A row was marked or unmarked by the person. Unmarking keeps the holder's current look as
    // the default while the row loses the mark.
    void entryMarked(LMHolder *holder);
    void enrtryUnMarked(LMHolder *holder);

    quint64 maxImageNumber() const { return m_maxImageNumber; }
    // A name for the person's image: a user image name stays; anything else gets the next free
    // "QRX-I#NNN#UserImage.<extension>", never one a holder or a file of the package already has.
    QString imageNameFor(const QString &name) override;

    QVariantMap saveDescriptionWithResources(QVariantMap &resources, bool suppressImages);

    // --- Snapping, for the holders' drag and resize code (see LMSnapping) ---
    // The snap search over the placed holders from row `fixed` on, then the canvas's marks, at the
    // canvas's size on screen; nothing snaps before the theme is shown.
    LMSnapping::Result closest(const QPointF *points, std::size_t count) const;
    // Shows the guide lines of a dragged holder's five snap points in front of the canvas
    // (`count` must be at least five), replacing those shown before.
    void showSnaps(const QPointF *points, std::size_t count);
    void addSnapsFor(const QPointF *points, std::size_t count);
    // Takes the guide lines away; nothing when none are shown.
    void doneSnapping() override;
    // The same services as the holders' drags and keys ask for them.
    LMSnapTarget closestSnap(std::span<const QPointF> points) override;
    void showSnaps(std::span<const QPointF> points) override { showSnaps(points.data(), points.size()); }
    void duplicateAt(LMPlaceholderView *holder, QPointF position) override;
    void copyPlaceholder(LMPlaceholderView *holder) override;

    // --- Editing commands of the menus, on the selected holder ---
    // Whether the item's command can run now; sets the item's check mark, title and tool tip.
    bool validateMenuItem(QAction *item);
    Q_INVOKABLE void removePlaceholderImage(QObject *sender);
    Q_INVOKABLE void toggleTextAutoAdapt(QObject *sender);
    Q_INVOKABLE void toggleThemeProtection(QObject *sender);
    Q_INVOKABLE void togglePlaceholderProtection(QObject *sender);
    Q_INVOKABLE void moveHolderToFront(QObject *sender);
    Q_INVOKABLE void moveHolderForward(QObject *sender);
    Q_INVOKABLE void moveHolderBackward(QObject *sender);
    Q_INVOKABLE void moveHolderToBack(QObject *sender);
    Q_INVOKABLE void toggleToolbar(QObject *sender);
    // Opens the tool bar and activates the canvas, whose description field takes the typing.
    Q_INVOKABLE void editDescription(QObject *sender);
    Q_INVOKABLE void toggleContentEditing(QObject *sender);
    // The selected image holder's open panel and catalogue; never a text holder's.
    Q_INVOKABLE void showImageLoadDialog(QObject *sender);
    Q_INVOKABLE void showImageCatalog(QObject *sender);
    Q_INVOKABLE void toggleAutoTransparency(QObject *sender);
    Q_INVOKABLE void toggleImageholderFlip(QObject *sender);
    Q_INVOKABLE void deletePlaceholder(QObject *sender);
    // Removes the holder as one undoable step ("Remove Element"); the menus, the holder's own
    // delete command and its row all come here.
    void deleteHolder(LMHolder *holder) override;
    // The sender's "tag" is the index of the effect in the catalogue's sorted display names.
    Q_INVOKABLE void addEffectFromMenu(QObject *sender);
    Q_INVOKABLE void copyAllEffects(QObject *sender);
    Q_INVOKABLE void pasteAllEffects(QObject *sender);

    // Flattens the selected holder onto the one behind it, effects and turn burnt in, into one new
    // image holder covering both, after the person confirms; one undoable step.
    Q_INVOKABLE void mergePlaceholder(QObject *sender);
    // Answers whether the person goes on with the merge the message describes; by default an
    // alert asks.
    using MergeConfirmation = std::function<bool(const QString &message)>;
    void setMergeConfirmation(MergeConfirmation confirm) { m_confirmMerge = std::move(confirm); }

    // --- Copy and paste of holders ---
    static inline const QString placeholderPasteboardType = QStringLiteral("qvx.placeholder");
    // Where copied holders keep their image files: "CopyPaste" in the private temporary folder.
    static QString copyFolder();
    // Puts the holder's description on the clipboard, its images as files in the copy folder.
    void copyPlaceholder(LMHolder *holder);
    // The Edit menu's clipboard commands on the selected holder (never the canvas).
    Q_INVOKABLE void copy(QObject *sender);
    Q_INVOKABLE void cut(QObject *sender);
    // A copy of the selected holder in front of it, a little lower right, selected.
    Q_INVOKABLE void duplicatePlaceholder(QObject *sender);
    // A holder from the clipboard, on top of all others and selected. A photo there (a copied
    // file, image data) goes into the selected picture holder, or into a new image holder when no
    // editable picture holder is selected, in one undo step. Nothing for anything else there.
    Q_INVOKABLE void paste(QObject *sender);
    static bool clipboardHoldsPlaceholder();
    static bool clipboardHoldsPhoto();
    // A copy of the holder at the point (canvas fractions), directly behind it.
    LMHolder *duplicate(LMHolder *holder, QPointF point);

    // --- Final render ---
    // The finished picture in two steps. imageWithSize takes on the main thread what the picture
    // needs (every holder's sprite from back to front, the canvas background, the sharpening
    // settings), calls `unblock` and answers the render, which reads nothing of the theme any
    // more and may run on any thread. No render (and no call of `unblock`) when the smaller side
    // is 2 pixels or less. A size of another shape than the canvas's gives the canvas that shape;
    // a size whose sides round to the canvas's ratio is of its shape.
    using Render = std::function<platform::imaging::Image()>;
    Render imageWithSize(const QSizeF &size, bool isPreview, const std::function<void()> &unblock = {});
    // Whether the size has the ratio's shape: one side, rounded from the other, gives it.
    static bool hasRatio(const QSizeF &size, double ratio);
    // The size of a print image for a print view of at most `maxSize`: at least 8000 on each
    // side, turned like the canvas and cut to its ratio.
    static QSizeF printImageSize(const QSizeF &maxSize, double ratio);

    // The theme's view from its interface file, made on first use: the canvas inside its aspect
    // container and shadow backdrop, the holder list and the hints.
    QWidget *view();
    // The canvas shown in the view; none before view().
    LMCanvasView *canvasView() const;
    // The state of the canvas, which the theme makes from the description it reads and the canvas
    // view shows; the final render and the export draw the background from it, with or without
    // a view.
    std::shared_ptr<LMImageholderModel> canvasModel() const;
    LMWindowController *windowController() const;
    // The export drawer, made on first use.
    LMExportController *exportController();
    // The menu's export command: the drawer beside the theme's view.
    Q_INVOKABLE void showExport(QObject *sender);
    VXListView *placeholderList() const;
    // The package's preview over the canvas while the holders' pictures are on their way; none
    // once they all show.
    LMLoadingView *loadingView() const;
    // Whether every holder shows its final picture and the canvas its picture.
    bool holdersShowTheirPictures() const;

signals:
    void themeChanged();

private:
    // The resource type of the person's own images, which the theme numbers.
    static inline const QString userImageType = QStringLiteral("QRX-I");
    // Makes the holder, lets `start` set its starting values with undo off, puts it on top and
    // selects it (on the next pass of the main loop unless `selectAtOnce`).
    // None when the theme has no room for another holder (see roomForAnotherHolder()).
    LMHolder *addHolder(const QVariantMap &description, bool selectAtOnce, const std::function<void(LMHolder &)> &start);
    // Whether one more holder fits; when not, the person is told why nothing was added.
    bool roomForAnotherHolder() const;
    void setMarked(std::shared_ptr<LMHolder> &slot, const std::shared_ptr<LMHolder> &holder, const QString &actionName,
                   void (LMThemeController::*setter)(const std::shared_ptr<LMHolder> &));
    std::shared_ptr<LMHolder> sharedHolder(LMHolder *holder) const;
    // The holder's description: its model's when it has one, else the holder's own.
    // Without `resources` it is a copy in memory, the pictures themselves in it.
    QVariantMap descriptionOf(LMHolder &holder, QVariantMap *resources, bool suppressImages) const;
    // The picture model a holder shows (a text holder's too), also while it is being added.
    static std::shared_ptr<LMImageholderModel> imageModelOf(const LMHolder &holder);
    LMSnapping snapping() const;
    // The canvas's shape for a render of another shape, on the theme and the canvas shown.
    void changeCanvasAspectRatio(double ratio);
    double canvasDepthFactor() const;
    // Moves the selected row to the row `target` answers for it, when `allowed` says it may go.
    // Through the window's tool bar when there is one, so the bar and this state agree.
    void openToolbar(bool open);
    // The selected holder when it shows a replaceable picture (no text holder).
    LMBasicImageholderView *selectedPictureHolder() const;
    // The model of the selected holder when it shows a replaceable picture (no text holder).
    std::shared_ptr<LMImageholderModel> selectedPictureModel() const;
    // The clipboard's photo into the selected picture holder, else into a new image holder.
    void pastePhoto();
    void moveSelected(const std::function<bool(qsizetype row, qsizetype count)> &allowed,
                      const std::function<qsizetype(qsizetype row, qsizetype count)> &target);
    // The holder's description as a copy in memory: the image itself besides its name.
    // The place ten canvas pixels right of and below the given one (canvas fractions).
    QPointF placeBesideForCopy(QPointF place) const;
    // Whether a placed holder of this theme has its centre at the place.
    bool holderStandsAt(QPointF place) const;
    // Where a holder copied at the place is pasted: stepped aside from the holders standing
    // there, its centre kept on the canvas.
    QPointF placeForPaste(QPointF copied) const;
    // The name under which this theme keeps a picture of the same bytes as the file, if any.
    std::optional<QString> nameOfSamePicture(const QString &file);
    QVariantMap descriptionForCopy(LMHolder *holder) const;
    // A holder made from the description, inserted at the row as one undoable step.
    LMHolder *insertNewHolder(const QVariantMap &description, const QString &bundle, qsizetype row);
    // List changes that undo (and redo) each other.
    void insertHolderUndoably(const std::shared_ptr<LMHolder> &holder, qsizetype row);
    void removeHolderUndoably(LMHolder *holder);
    std::shared_ptr<LMHolder> detachedHolder(const QVariantMap &description);
    // The holder for the description, showing the model the theme makes for it.
    std::shared_ptr<LMHolder> makeHolder(const QVariantMap &description, const QString &bundle);
    void applyDefaultHolder(const QVariantMap &description, const QString &key, const QVariantMap &builtIn,
                            void (LMThemeController::*setter)(const std::shared_ptr<LMHolder> &));
    void addPlaceholder(const LMHolder *holder, QVariantMap &description, const QString &key, QVariantMap &resources);
    QStringList namesInUse();
    void clearTheme();
    void forgetUndoSteps();
    void refreshView();
    void buildCanvasView();
    void placeHoldersOnCanvas();
    // The preview over the new canvas until the holders show their pictures.
    void showLoadingView();
    void finishLoadingViewWhenReady();
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Gives the view's window its hint line, each time the view is shown.
    void viewDidAppear();
    void setUpHolderList();
    void loadCanvasSettings();
    void changeHolderListUnrecorded(const std::function<void()> &change);
    // A row moved in the list (dragged, or its drag undone): the holders and the canvas follow
    // the rows the list already shows.
    void rowMoved(qsizetype fromRow, qsizetype toRow);
    void clearHolderList();
    void fillHolderList();

    QString m_loadBundle;
    std::shared_ptr<VXHintController> m_hintController;
    std::vector<std::shared_ptr<LMHolder>> m_holders;
    // The holders' state, in the holders' order: what saving, copying and merging read. A holder
    // kept as read (no class shows its kind) has none.
    std::vector<std::shared_ptr<LMHolderState>> m_models;
    std::unique_ptr<LMKeptHolder> m_canvas;
    std::shared_ptr<LMCanvasModel> m_canvasModel;
    std::shared_ptr<LMHolder> m_markedImageholder;
    std::shared_ptr<LMHolder> m_markedTextholder;
    LMHolder *m_selectedHolder = nullptr;
    platform::foundation::UndoManager *m_undoManager = nullptr;
    LMNameProvider *m_nameProvider = nullptr;
    double m_aspectRatio = 16.0 / 9.0;
    // The extra resource files the package brought, as paths in the private temporary folder.
    QStringList m_extraResources;
    quint64 m_maxImageNumber = 1;
    bool m_isProtected = true;
    bool m_toolbarOpen = true;
    QPointer<QWidget> m_view;
    QPointer<VXListView> m_list;
    // While the theme fills the list itself, the list's callbacks change nothing.
    bool m_fillingList = false;
    // While the holders follow a change the list shows already, the list is not filled again
    // (a row being dragged must stay the row under the pointer).
    bool m_listShowsChange = false;
    std::shared_ptr<VXListViewDelegate> m_listDelegate;
    QPointer<LMCanvasView> m_canvasView;
    QPointer<LMLoadingView> m_loadingView;
    std::shared_ptr<platform::foundation::Timer> m_loadingWatch;
    QPointer<platform::controls::TextView> m_descriptionView;
    QPointer<LMWindowController> m_windowController;
    QPointer<LMExportController> m_exportController;
    QVariantMap m_canvasSetting;
    MergeConfirmation m_confirmMerge;
    QMetaObject::Connection m_snapGuard;
};
