#pragma once

#include "platform/imaging/ProcessorScene.h"

#include <QRect>

namespace platform::imaging {

// The halving a wide blur runs on (see the Gaussian blur), once or more, on the processor, as the
// device halves: the first halving reads the picture through a map to half its size at the corner
// of every two by two of its pixels, filtered as the device filters that picture; each further one
// is the average of two by two of the one before.
class ProcessorHalving {
public:
    // The picture's scene, of one layer, halved until it is `factor` (a power of two) times smaller.
    ProcessorHalving(const ProcessorScene &picture, int factor);

    // Whether the scene can be drawn at half its size: a sharpened one cannot be moved, and
    // would be drawn at its full size into the halved pixels.
    bool isDrawable() const { return m_drawable; }

    // The halved picture's pixels over the rectangle (working space at the halved size) as
    // premultiplied RGBA floats, top row first, a row after another; false without the memory
    // or where a picture the scene makes could not be made.
    bool renderInto(const QRect &rect, float *pixels) const;

private:
    ProcessorScene m_firstHalving;
    int m_factor;
    bool m_drawable;
};

}  // namespace platform::imaging
