#pragma once

#include "application/holders/LMBasicImageholderView.h"
#include "application/holders/LMCanvasModel.h"

#include "library/effects/VXCropFactorController.h"

#include "platform/controls/TextView.h"

#include <QColor>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class LMCanvasDrop;
class LMPlaceholderView;
class VX3DLayer;
class VXImageView;

namespace platform::animation {
class Layer;
}
namespace platform::scene {
class SceneLayer;
}

// The background holder of a theme and the stage of the composition: it shows the template's
// background picture, carries the perspective (field of view, also as depth factor and as the
// focal length of a full-frame lens) of every placed holder, hosts the holders as subviews with
// their image layers in its perspective layer, stacks them by index and finds the holder under a
// point through their depth. The scene view directly below it shows the environment's scene; a
// dimmed, blurred backdrop of the picture is made for the window.
//
// A photo put into the canvas sets the field of view from its camera data: the 35 mm equivalent
// focal length, or the real one times the crop factor remembered for the camera model. When no
// factor is known yet, the canvas asks for one in the crop-factor sheet on its window and
// remembers the answer.
// Numbers of a description that are not finite count as missing. Main thread only.
class LMCanvasView : public LMBasicImageholderView, public VXCropFactorControllerDelegate {
    Q_OBJECT

public:
    static inline const QString cropFactorsDefaultsKey = QStringLiteral("CameraCropFactors");
    // Marks a holder another owner keeps alive: the canvas shows it but lets it go when it closes.
    static constexpr const char *sharedOwnerProperty = "LMSharedOwner";

    // The canvas shows `model`, the theme's; a canvas made alone (an interface file's, a test's)
    // has a model of its own.
    explicit LMCanvasView(QWidget *parent = nullptr, std::shared_ptr<LMCanvasModel> model = nullptr);
    ~LMCanvasView() override;

    // Makes the class known to interface files, once.
    static void registerInterfaceClass();

    std::shared_ptr<VX3DLayer> layer3D() const { return m_layer3D; }
    std::shared_ptr<VX3DLayer> layer3DControls() const { return m_layer3DControls; }
    std::shared_ptr<platform::animation::Layer> controlsLayer() const { return m_controlsLayer; }
    platform::appkit::View *sceneView() const { return m_sceneView; }
    std::shared_ptr<platform::scene::SceneLayer> sceneLayer() const { return m_sceneLayer; }

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &colour);
    QSizeF margin() const { return m_margin; }
    void setMargin(QSizeF margin);
    void setAspectRatio(double ratio) override;
    void setEnvironment(LMEnvironment *environment) override;

    // --- Perspective ---
    // Vertical, in degrees; set within the camera's narrowest and widest views.
    double fov() const { return canvasState().fov(); }
    void setFov(double degrees);
    double depthFactor() const;
    // Millimetres, for a full-frame lens.
    double focalLength() const;
    void setFocalLength(double millimetres);

    // --- Description ---
    void setupWithDictionary(const QVariantMap &description) override;
    // The theme's description text; the description view shows it and edits it.
    QString descriptionString() const { return canvasState().descriptionText(); }
    void setDescriptionString(const QString &text);
    platform::controls::TextView *descriptionView() const { return m_descriptionView; }
    void setDescriptionView(platform::controls::TextView *view);
    QString settingsTitle() const override;
    // The canvas row's title, also the name of a holder of a kind no class shows.
    static QString backgroundTitle();
    QString settingsSubtitle() const override;
    QImage settingsIcon() const override;

    // --- Picture ---
    void setImage(VXCachedImage::Pointer image) override;
    void setTexture(const QImage &texture) override;
    // A photo taken shows behind the canvas, and its lens sets the field of view.
    void followPhoto(const LMImageholderModel::Replaced &replaced) override;
    // The dimmed and blurred picture shown behind the canvas; null without a picture.
    QImage backdrop() const { return m_backdrop; }
    static QImage backdropForImage(const platform::imaging::Image &image);
    // The backdrop's longer side, in pixels.
    static constexpr double backdropSide = 1200;
    // The view behind the canvas that shows the backdrop.
    VXImageView *backgroundView() const;
    void setBackgroundView(VXImageView *view);

    // --- Camera crop factors ---
    // The model and longest focal length of the photo waiting for a crop factor.
    std::optional<QString> pendingCropFactorModel() const { return m_pendingModel; }
    // The crop-factor sheet while it asks; none otherwise.
    VXCropFactorController *cropFactorSheet() const { return m_cropFactorSheet; }
    // The end of the crop-factor question: code 1 stores the factor and applies it.
    void didEndCropFactorSheet(int returnCode, double cropFactor);
    void cropFactorControllerDidFinish(VXCropFactorController *controller, bool accepted) override;

    // --- Controls ---
    // The container of the canvas's own controls (the picture's ring), made when the canvas is
    // first made active; it covers the canvas and is drawn through its layer.
    platform::appkit::View *editingContainer() const override;
    VXRotationView *imageRotationView() const override;
    void setIsActive(bool active) override;

    // --- Holders ---
    LMPlaceholderView *selectedPlaceholder() const { return m_selectedPlaceholder; }
    // The selected holder is where Tab stops on the canvas; with none, the canvas itself is,
    // showing its ring, and there the arrows choose a holder (see chooseHolder).
    void setSelectedPlaceholder(LMPlaceholderView *holder);
    // Selects the holder `step` places after the one chosen last (before it, for a negative
    // step), in the canvas's stacking order and round from the end to the start; the first (or
    // the last) when none was chosen yet. The holder selected takes the keyboard.
    void chooseHolder(int step);
    // Plain views first, then the holders by ascending index; image layers follow.
    void reorderPlaceholder();
    int indexAmongPlaceholders(const LMPlaceholderView *holder) const;
    // The view that takes a press at a point of the canvas: the selected holder first, then the
    // holder nearest the eye there (ties to the one higher in the stack), else the canvas.
    QWidget *hitTestInCanvas(const QPointF &point);
    QWidget *hitTest(const QPointF &point) override;
    // The text holder a double click at the point was meant for when another view took it: the
    // one nearest the eye there once every text holder takes its whole box, between its letters
    // too; else null.
    LMPlaceholderView *textMeantAt(const QPointF &point, const QWidget *taker);
    // The canvas as drop destination; a drag is over it while isDragging().
    LMCanvasDrop *drop() const { return m_drop; }
    bool isDragging() const;
    // Puts the scene view back directly below the canvas when other views came between.
    void checkOrder();
    // The image holder under the pointer shows its drop badge while it still shows the
    // template's picture and is not being edited; none hides it.
    LMBasicImageholderView *hoverTarget() const { return m_hoverTarget; }
    void updateHoverTarget(LMBasicImageholderView *holder);
    // The canvas's own badge only invites: presses on it reach the canvas.
    void showDropZone(bool show) override;

    void setValue(const QString &key, const QVariant &value) override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void mouseMoved(const platform::appkit::Event &event) override;
    void mouseEntered(const platform::appkit::Event &event) override;
    void mouseExited(const platform::appkit::Event &event) override;
    LMBasicImageholderView *textMeantByDoubleClick(const platform::appkit::Event &event) override;

private:
    // The dimmed picture behind the canvas and the scene's background, from the picture shown.
    void showBackdropOf(const VXCachedImage::Pointer &image);
    // The model's proportion and field of view on the scene and the perspective layers.
    void showAspectRatio();
    void showFieldOfView();
    void setup3D();
    void loadControls();
    void updateContainer();
    void placeInSuperview();
    void applyFocalLengthOf(VXCachedImage &image);
    void askForCropFactor(const QString &model, double longestFocalLength);
    void hoverAt(const QPointF &point);
    void installHolderChoosingKeys();
    void updateKeyboardStop();
    // Of the holders `hits` finds at the point, the one nearest the eye (ties to the one higher in
    // the stack), else null.
    LMPlaceholderView *nearestToTheEyeAt(const QPointF &point,
                                         const std::function<bool(LMPlaceholderView &)> &hits) const;

    QColor m_backgroundColor = Qt::white;
    QSizeF m_margin{20, 20};
    // The canvas's state: the view's model, of the kind this view shows.
    LMCanvasModel &canvasState() const { return static_cast<LMCanvasModel &>(*model()); }
    std::shared_ptr<VX3DLayer> m_layer3D;
    std::shared_ptr<VX3DLayer> m_layer3DControls;
    std::shared_ptr<platform::animation::Layer> m_controlsLayer;
    QPointer<platform::appkit::View> m_sceneView;
    std::shared_ptr<platform::scene::SceneLayer> m_sceneLayer;
    QPointer<LMPlaceholderView> m_selectedPlaceholder;
    QPointer<LMPlaceholderView> m_lastChosenPlaceholder;
    std::shared_ptr<platform::foundation::Timer> m_layerOrderTimer;
    QPointer<platform::controls::TextView> m_descriptionView;
    QImage m_backdrop;
    QPointer<VXImageView> m_backgroundView;
    QPointer<LMBasicImageholderView> m_hoverTarget;
    std::optional<QString> m_pendingModel;
    double m_pendingFocalLength = 0;
    QPointer<VXCropFactorController> m_cropFactorSheet;
    LMCanvasDrop *m_drop = nullptr;
    QPointer<platform::appkit::View> m_containerView;
    QPointer<VXRotationView> m_imageRing;
};
