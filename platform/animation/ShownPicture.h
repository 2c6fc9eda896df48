#pragma once

#include <QImage>
#include <QRectF>
#include <QTransform>

namespace platform::animation {

// A layer's contents at the size they are shown: the picture halved as often as it stays at
// least as large as its most enlarged part on screen, so a layer shown small is drawn from no
// more pixels than it shows, and each of them is seen. Made once and kept until the contents
// change or the layer comes to be shown at another level; a camera change that does neither only
// warps the kept picture again. Contents shown at more than half their size are used as they are.
class ShownPicture {
public:
    // Device pixels per texel along the direction the picture is most enlarged in, over the part
    // sourceRect of it drawn through sourceToDevice; 0 when part of it lies behind the eye.
    static double largestScale(const QTransform &sourceToDevice, const QRectF &sourceRect);

    // The contents as drawn at that scale: the contents themselves or the kept smaller picture.
    const QImage &picture(const QImage &contents, double largestScale);
    // The smaller picture kept, null while none is.
    const QImage &keptPicture() const { return m_picture; }
    // Lets the kept picture go.
    void clear() { *this = ShownPicture(); }

private:
    qint64 m_contentsKey = 0;
    int m_level = 0;
    QImage m_picture;
};

}  // namespace platform::animation
