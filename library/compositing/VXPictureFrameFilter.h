#pragma once

#include "library/filters/VXFilter.h"

// Lays a frame picture ("QVX-F" resource) over an image: the frame's window, given in its name
// ("QVX-F#012#Oak#100-120-800-600": x, y, width, height in frame pixels), is scaled to fit inside
// the image and centred on it; the image shows through the window, shaped by the frame's
// optional "<identifier>Mask.png". Without a frame picture or a window the image is unchanged.
class VXPictureFrameFilter : public VXFilter {
public:
    static inline const QString className = QStringLiteral("VXPictureFrameFilter");
    static void registerClassOnce();

    static inline const QString frameNameKey = QStringLiteral("inputFrameName");

    explicit VXPictureFrameFilter(const platform::foundation::Bundle &bundle = platform::foundation::Bundle::main());

    static QStringList frameNames(const platform::foundation::Bundle &bundle);
    // Maps frame pixels so that the window fits inside the picture, centred.
    static QTransform frameTransform(const QRectF &picture, const QRectF &window);

    QVariantMap attributes() const override;
    void setValue(const QString &key, const QVariant &value) override;

    platform::imaging::Image frameImage() const { return m_frame; }
    platform::imaging::Image maskImage() const { return m_mask; }
    QRectF frameLayout() const { return m_layout; }

    platform::imaging::Image outputImage() const override;

private:
    void loadFrame(const QString &name);

    const platform::foundation::Bundle &m_bundle;
    platform::imaging::Image m_frame;
    platform::imaging::Image m_mask;
    QRectF m_layout;
};
