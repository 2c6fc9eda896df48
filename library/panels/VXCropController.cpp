/*
 * Brings an image view, a crop view and a text view from one interface file together in a crop
 * window. The constructor registers the view classes, so that they are known before the window
 * loads; windowDidLoad then settles how the image is placed. After that setImage hands the picture
 * to the image view and its ratio to the crop view, which holds the crop ratio itself.
 */
#include "library/panels/VXCropController.h"

#include "library/browsers/VXImageView.h"
#include "library/panels/VXCropView.h"

#include "platform/appkit/InterfaceLoader.h"
#include "platform/controls/ContainerClasses.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/TextView.h"

VXCropController::VXCropController(QObject *parent) : VXWindowController(parent)
{
    registerInterfaceClasses();
}

void VXCropController::registerInterfaceClasses()
{
    using platform::appkit::InterfaceLoader;
    platform::controls::registerControlClasses();
    platform::controls::registerContainerClasses();
    // The check lets every new controller run this again without registering a class twice.
    if (!InterfaceLoader::isRegistered(QStringLiteral("VXCropView")))
        InterfaceLoader::registerClass<VXCropView>(QStringLiteral("VXCropView"));
    if (!InterfaceLoader::isRegistered(QStringLiteral("VXImageView")))
        InterfaceLoader::registerClass<VXImageView>(QStringLiteral("VXImageView"));
}

VXImageView *VXCropController::imageView() const
{
    return outlet<VXImageView>(QStringLiteral("imageView"));
}

VXCropView *VXCropController::cropView() const
{
    return outlet<VXCropView>(QStringLiteral("cropView"));
}

platform::controls::TextView *VXCropController::descriptionView() const
{
    return outlet<platform::controls::TextView>(QStringLiteral("descriptionView"));
}

void VXCropController::windowDidLoad()
{
    // The image is fitted and centred, as the crop view's active area assumes.
    if (VXImageView *view = imageView()) {
        view->setGravity(0);
        view->setAspectFit(true);
    }
}

QImage VXCropController::image() const
{
    VXImageView *view = imageView();
    return view ? view->image() : QImage();
}

void VXCropController::setImage(const QImage &image)
{
    if (!isLoaded())
        return;
    if (VXImageView *view = imageView())
        view->setImage(image);
    // A null image has no ratio (0 / 0), so the crop view keeps the one it had; 300 by 200 gives
    // 1.5.
    if (VXCropView *crop = cropView(); crop && !image.isNull())
        crop->setActiveAreaRatio(double(image.width()) / double(image.height()));
}

// 0.0 means there is no crop view, since the view itself accepts ratios above 0 only.
double VXCropController::cropRatio() const
{
    VXCropView *crop = cropView();
    return crop ? crop->cropRatio() : 0.0;
}

void VXCropController::setCropRatio(double ratio)
{
    if (!isLoaded())
        return;
    if (VXCropView *crop = cropView())
        crop->setCropRatio(ratio);
}

// False covers a window not loaded, a missing text view and an unreadable file alike.
bool VXCropController::setDescriptionFile(const QString &path)
{
    if (!isLoaded())
        return false;
    platform::controls::TextView *text = descriptionView();
    return text && text->readRTFDFromFile(path);
}
