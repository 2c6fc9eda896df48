#pragma once

#include "platform/appkit/View.h"

#include <QImage>
#include <QPointer>

class VXImagePrintView;

// Gives the print view its image when it was given none.
class VXImagePrintViewDelegate {
public:
    virtual ~VXImagePrintViewDelegate() = default;
    // The image to print, at most maxSize.
    virtual QImage printImageForView(VXImagePrintView *view, const QSizeF &maxSize) = 0;
};

// The view a document prints: one image fitted into the page, turned a quarter turn when the
// page and the image lie in different orientations.
class VXImagePrintView : public platform::appkit::View {
    Q_OBJECT
public:
    explicit VXImagePrintView(QWidget *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    // A QObject implementing VXImagePrintViewDelegate; held weakly.
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // Where the image is drawn in a box of the given size: fitted, centred across.
    static QRectF fittedRect(const QSizeF &box, const QSizeF &image);
    // Whether an image of that size is turned on a view of that size.
    static bool turnsImage(const QSizeF &view, const QSizeF &image);

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;

private:
    QImage m_image;
    QPointer<QObject> m_delegate;
};
