#pragma once

#include "library/interface/VXWindowController.h"

#include <QImage>
#include <QRectF>

class VXCropView;
class VXImageView;
namespace platform::controls {
class TextView;
}

// A small window for choosing a crop of a fixed aspect ratio from an image: the image, a crop
// frame laid exactly over it and a rich-text explanation beside it, all from the interface file.
// The caller presents the window itself and reads the result from the crop view's cropRect.
class VXCropController : public VXWindowController {
    Q_OBJECT
public:
    explicit VXCropController(QObject *parent = nullptr);

    VXImageView *imageView() const;
    VXCropView *cropView() const;
    platform::controls::TextView *descriptionView() const;

    // With the window loaded: shows the image and gives the crop view its ratio; else nothing.
    QImage image() const;
    void setImage(const QImage &image);
    double cropRatio() const;
    void setCropRatio(double ratio);
    // With the window loaded: the HTML file (images beside it) as the explanation. Answers
    // whether it could be read.
    bool setDescriptionFile(const QString &path);
    // The caller presents the window itself (as a sheet, say).
    void showWindow() {}

    QRectF cropRect() const { return m_cropRect; }
    void setCropRect(const QRectF &rect) { m_cropRect = rect; }
    bool flexibleSize() const { return m_flexibleSize; }
    void setFlexibleSize(bool flexible) { m_flexibleSize = flexible; }

    // Lets the interface file name the crop view.
    static void registerInterfaceClasses();

protected:
    void windowDidLoad() override;

private:
    QRectF m_cropRect;
    bool m_flexibleSize = false;
};
