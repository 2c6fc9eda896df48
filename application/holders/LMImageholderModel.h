#pragma once

#include "application/editing/LMHolderGeometry.h"
#include "application/holders/LMHolderOverlay.h"
#include "application/holders/LMPictureSource.h"
#include "application/package/LMHolderState.h"
#include "application/package/LMImageLoad.h"

#include "library/effects/VXEffect.h"
#include "library/foundation/VXCachedImage.h"
#include "platform/imaging/Image.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LMHolderOwner;
class QObject;

namespace platform::foundation {
class UndoManager;
}

// What one image holder is, apart from any view that shows it: which picture under which name,
// where that picture comes from, how it lies, turns and is mirrored inside the holder, its
// protection, its overlay and its chain of effects. It writes the holder's description from
// this state alone, so a holder can be saved, copied and rendered without a window. The keys of a
// read description that no image holder reads are kept and written back unchanged.
// Main thread only.
class LMImageholderModel : public LMHolderState {
public:
    static inline const QString keyName = QStringLiteral("image.name");
    static inline const QString keyLocation = QStringLiteral("image.location");
    static inline const QString keyType = QStringLiteral("image.type");
    static inline const QString keyInside = QStringLiteral("image.inside");
    static inline const QString keyImage = QStringLiteral("image");
    static inline const QString keyDisplayName = QStringLiteral("displayName");
    static inline const QString keyCloud = QStringLiteral("cloudId");
    static inline const QString keyFlipped = QStringLiteral("image.flipped");
    static inline const QString keyScale = QStringLiteral("image.scale");
    static inline const QString keyRotation = QStringLiteral("image.rotation");
    static inline const QString keyX = QStringLiteral("image.x");
    static inline const QString keyY = QStringLiteral("image.y");
    static inline const QString keyProtected = QStringLiteral("isProtected");
    static inline const QString keyEffects = QStringLiteral("effects");
    static inline const QString keyOverlayBlend = QStringLiteral("overlay.blend");
    static inline const QString keyOverlayIntensity = QStringLiteral("overlay.intensity");
    static inline const QString keyOverlayName = QStringLiteral("overlay.name");
    static inline const QString keyOverlayImage = QStringLiteral("overlay.image");

    // The resource name of the shared picture of a holder without a photo, and how long the
    // holders' pictures stay decoded.
    static inline const QString noImageName = QStringLiteral("NoImage");
    static constexpr auto pictureStrategy = VXCachedImage::CacheStrategy::DropAfterFiveMinutes;

    LMImageholderModel() = default;
    virtual ~LMImageholderModel();
    LMImageholderModel(const LMImageholderModel &) = delete;
    LMImageholderModel &operator=(const LMImageholderModel &) = delete;

    VXCachedImage::Pointer image() const { return m_image; }
    void setImage(VXCachedImage::Pointer image) { m_image = std::move(image); }
    QString imageName() const { return m_imageName; }
    void setImageName(const QString &name) { m_imageName = name; }
    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString &name) { m_displayName = name; }
    // The display name given for `name`: none, or the empty image's name that documents of earlier
    // versions kept, gives one made from the picture's name and where it lies.
    QString displayNameFor(const QString &name) const;
    // Renames the holder as a person does: undoable in `undo` (none: not recorded) as one step
    // named for renaming. A name it already has changes nothing; no name gives the one made from
    // the picture. Whoever follows the holder is told.
    void changeDisplayName(const QString &name, platform::foundation::UndoManager *undo);
    // The view showing the holder follows each change of its display name; it sets this while it
    // lives.
    void setDisplayNameChanged(std::function<void()> follow) { m_displayNameChanged = std::move(follow); }
    // The name the holder goes by in the holder list and in messages: its display name.
    virtual QString holderName() const { return m_displayName; }
    QString cloudIdentifier() const { return m_cloudIdentifier; }
    void setCloudIdentifier(const QString &identifier) { m_cloudIdentifier = identifier; }
    // Changes the cloud photo the holder stands for as a person does: undoable in `undo` (none:
    // not recorded) when the holder had an identifier before, even an empty one.
    void changeCloudIdentifier(const QString &identifier, platform::foundation::UndoManager *undo);
    // Where the picture's file lies (LMImageLocator's locations) and the kind of picture the
    // holder asks for.
    int imageLocation() const { return m_imageLocation; }
    void setImageLocation(int location) { m_imageLocation = location; }
    int imageType() const { return m_imageType; }
    void setImageType(int type) { m_imageType = type; }
    // The package folder the holder's named pictures are found in.
    QString bundle() const { return m_bundle; }
    void setBundle(const QString &folder) { m_bundle = folder; }
    bool isProtected() const { return m_isProtected; }
    void setIsProtected(bool isProtected) { m_isProtected = isProtected; }
    // A person may change the holder unless it is protected in a theme that may not be edited.
    bool isEditableIn(const LMHolderOwner *owner) const;
    // The holder's size, in canvas fractions for a placed holder, and the width-to-height ratio
    // its shape keeps (0 for none).
    QSizeF holderSize() const { return m_holderSize; }
    void setHolderSize(QSizeF size) { m_holderSize = size; }
    double aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(double ratio) { m_aspectRatio = ratio; }

    const LMHolderGeometry::ImageTransform &transform() const { return m_transform; }
    LMHolderGeometry::ImageTransform &transform() { return m_transform; }
    const LMHolderOverlay &overlay() const { return m_overlay; }
    LMHolderOverlay &overlay() { return m_overlay; }
    const std::vector<std::unique_ptr<VXEffect>> &effects() const { return m_effects; }
    std::vector<std::unique_ptr<VXEffect>> &effects() { return m_effects; }
    // The settings of the chain's effects, in order.
    QVariantList effectsSettings() const;

    // The shared picture of a holder without a photo.
    static VXCachedImage::Pointer emptyImage();
    // Whether the holder shows the picture that only marks an empty place on the canvas (the
    // shared empty picture, by itself or by its resource name): no finished picture shows it.
    bool marksEmptyPlace() const;
    // What taking a photo replaced: the type and display name only where they changed, the
    // picture's name (null when it had none) and the picture.
    struct Replaced {
        std::optional<int> imageType;
        std::optional<QString> displayName;
        QString imageName;
        VXCachedImage::Pointer image;
    };
    // Takes `image` as the holder's picture, or when there is none the picture `requested` names
    // (a path, or a name in the package or the resources), the empty picture when it cannot be
    // read. The picture gets its name (a new one from `owner` for the person's own file), where
    // it lies, a display name and the type of picture that place implies (a free holder's kind
    // is kept for a photo from outside). Whoever follows the holder is told what it replaced.
    void takePhoto(VXCachedImage::Pointer image, const QString &requested, LMHolderOwner *owner);
    // Takes a photo a person brings, pasted or dropped: the cloud photo the holder stood for is
    // let go, undoably in the owner's undo manager, and the photo is taken as takePhoto takes it.
    void takeBroughtPhoto(VXCachedImage::Pointer image, const QString &requested, LMHolderOwner *owner);
    // The view showing the holder follows each photo taken; it sets this while it lives.
    void setPhotoTaken(std::function<void(const Replaced &)> follow) { m_photoTaken = std::move(follow); }

    // Keeps the keys of `description` that are not the image holder's own.
    void keepOtherKeys(const QVariantMap &description);

    // Reads the holder's keys of a description, each value's kind checked; the keys it does not
    // read are kept. A picture without a name is named by `owner` (without one it stays unnamed).
    // The picture the description brings, or the empty picture when it names none that can be
    // read, is taken at once; a file's picture is not: its path is answered, for the caller to
    // read it (startLoading). Neither is the effect chain made here (effectChainSettings).
    virtual std::optional<QString> read(const QVariantMap &description, LMHolderOwner *owner);
    // The whole description read with no view: the picture of a file read in the background (see
    // startLoading), the effect chain made.
    void readAlone(const QVariantMap &description, LMHolderOwner *owner, const QObject *context);
    // The settings of the effects a description chains, in order.
    static QVariantList effectChainSettings(const QVariantMap &description);
    // The effect for one entry of a chain's settings; none, with a warning, for an entry no
    // effect reads.
    static std::unique_ptr<VXEffect> effectFor(const QVariant &entry);
    // Reads the picture file: in the background when its header gives the size and alpha at once
    // (answered), else at once, the empty picture when it cannot be read. The same file already
    // being read goes on being read. Once read in the background, the picture is taken in as
    // finishLoading() does, on the main queue, unless `context` is gone.
    std::optional<LMImageLoad::Header> startLoading(const QString &path, const QObject *context);

    // The holder's description. Without `resources` it is a copy in memory: the pictures as
    // objects and the location included. With them, the picture of a file from outside and the
    // overlay of the person's own file go into `resources` (unless `suppressImages`), and the
    // effects' files are listed under "Resources".
    QVariantMap describe(QVariantMap *resources, bool suppressImages) const override;
    // The picture being read for the holder in the background, which describing it waits for.
    void setPendingLoad(std::unique_ptr<LMImageLoad> load);
    // The picture's size in pixels, upright; while it is being read, the size its header gave;
    // 0 × 0 without a picture.
    QSizeF pictureSize() const;
    bool isLoading() const { return m_load != nullptr; }
    void dropPendingLoad() { setPendingLoad(nullptr); }
    // Waits for the picture being read and answers it, the load done; none when nothing was
    // being read or the file could not be read.
    VXCachedImage::Pointer waitForPicture();
    // What the view showing the holder does before it is described for keeping (a missing
    // picture name given, the picture being read taken in as the view shows it); the view sets
    // it while it lives. Without it, the model takes a picture being read in itself.
    void setBeforeDescribing(std::function<void()> work) { m_beforeDescribing = std::move(work); }
    // The description once that work is done: what saving and copying write.
    QVariantMap completeDescription(QVariantMap *resources, bool suppressImages) override;
    // Names the person's own picture when it has no name, by `nameFor` asked for a name like
    // "x.png" (a picture with transparency) or "x.jpg"; answers the name it had, for the undo
    // step, or nothing when it had one. A picture from anywhere else is never written into the
    // package, so it takes no name there: the package would name a file it does not hold.
    std::optional<QString> giveMissingName(const std::function<QString(const QString &like)> &nameFor);
    // A name not among `names`: no name gives 8 random characters; a missing extension is "png".
    static QString uniqueName(const std::optional<QString> &name, const QStringList &names);

    // --- What rendering asks (LMHolderRenderer) ---
    // The holder's size on a canvas of `canvas` pixels, in canvas fractions.
    virtual QSizeF sizeOnCanvas(QSizeF) const { return m_holderSize; }
    // The settings every effect of the chain shares for a drawing of a canvas of `size` points at
    // `scale` pixels per point: the width drawn in pixels, the scale of the effects' lengths in
    // pixels, and whether the effects keep the picture inside its bounds.
    virtual QVariantMap effectGlobals(QSizeF size, double scale) const;
    // A holder whose picture is drawn from its own state rather than read (a text) draws it for
    // an area in pixels.
    virtual bool drawsOwnPicture() const { return false; }
    virtual platform::imaging::Image drawnPicture(QSizeF) const { return {}; }
    // The picture a crop for `area` pixels starts from: the drawing, or else the photo.
    platform::imaging::Image sourcePicture(QSizeF area) const;
    // Takes in the picture being read, as the view showing the holder does when it lives (it sets
    // that work), or else by itself; nothing when nothing is being read.
    void setFinishingLoad(std::function<void()> work) { m_finishingLoad = std::move(work); }
    void finishLoading();
    // The width of a canvas of `canvasRatio` (width to height) at which the holder's picture
    // shows at full resolution, once a picture being read is in.
    virtual double maxCanvasWidth(double canvasRatio);

    // --- The picture the screen shows ---
    // What the holder's finished picture is made from as the holder stands now.
    virtual LMPictureSource pictureSource() const;
    // A finished picture a view made of the holder for the screen: where it lies relative to its
    // crop (in crop widths and heights, as LMHolderRenderer::pictureExtent()), the width to height
    // of the canvas it was made for, and what it was made from.
    struct ShownPicture {
        QImage picture;
        QRectF extent;
        double canvasRatio = 0;
        LMPictureSource source;
    };
    // The view showing the holder keeps each final picture it shows here, so that a preview can
    // be drawn from it without running the effects again.
    void keepShownPicture(ShownPicture shown) { m_shownPicture = std::move(shown); }
    // The kept picture for a drawing on a canvas of `canvas` pixels. None while a picture is being
    // read; none once the holder is no longer what it was made from (it is then dropped); none
    // when it was made for a canvas of another shape, or has less than half the pixels the
    // drawing covers along either side (a preview drawn from it would be blurred).
    const ShownPicture *shownPictureForCanvas(QSizeF canvas);

private:
    VXCachedImage::Pointer m_image;
    QString m_imageName;
    QString m_displayName;
    QString m_cloudIdentifier;
    QString m_bundle;
    int m_imageLocation = 0;
    int m_imageType = 0;
    bool m_isProtected = false;
    QSizeF m_holderSize{1, 1};
    double m_aspectRatio = 0;
    LMHolderGeometry::ImageTransform m_transform;
    LMHolderOverlay m_overlay;
    std::vector<std::unique_ptr<VXEffect>> m_effects;
    QVariantMap m_otherKeys;
    std::unique_ptr<LMImageLoad> m_load;
    // The file being read, and what the end of that read holds on to: a read dropped or replaced
    // lets it go, and its end then takes nothing in.
    QString m_loadPath;
    std::shared_ptr<int> m_loadTicket;
    // The picture taken as the holder's: the empty one for none; whether it is drawn inside
    // follows its transparency.
    void takePicture(VXCachedImage::Pointer image);
    std::function<void()> m_beforeDescribing;
    std::function<void()> m_finishingLoad;
    std::function<void(const Replaced &)> m_photoTaken;
    std::optional<ShownPicture> m_shownPicture;
    QSizeF m_readingSize{0, 0};
    std::function<void()> m_displayNameChanged;
    // Where the model's own undo steps went, which it takes back when it goes.
    QPointer<platform::foundation::UndoManager> m_undoSteps;
    QString fallbackDisplayName() const;
    // How the picture lies in the holder, and the overlay's blend, intensity and name, under the
    // description's keys.
    void insertPictureTransform(QVariantMap &map) const;
    void insertOverlaySettings(QVariantMap &map) const;
};
