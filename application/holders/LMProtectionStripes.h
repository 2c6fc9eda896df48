#pragma once

#include <QImage>

// The stripes a placed holder shows over its picture while its lock shows: the "ProtectionStripe"
// pattern repeated and turned by -30 degrees, laid on by one overlay filter that every image
// holder shares.
class LMProtectionStripes {
public:
    // The picture with the stripes inside its shape; the picture itself when it is empty or the
    // stripes cannot be drawn.
    static QImage laidOver(const QImage &picture);
};
