#pragma once

#include "platform/imaging/Image.h"

#include <QColorSpace>
#include <QImage>

// What a holder needs from the scene it is shown in: turning a finished image recipe into a
// texture. A texture holds rendered pixels (premultiplied, the recipe's extent, top row first),
// so showing it is a copy. The conversion is called on render threads, never on the main thread
// alone, and must be safe there. The scene gives its own; this one renders on the image engine.
class LMEnvironment {
public:
    virtual ~LMEnvironment() = default;

    // The environment holders use when none was given.
    static LMEnvironment &standard();

    // A null image for a null or endless recipe.
    virtual QImage textureWithCiImage(const platform::imaging::Image &image, const QColorSpace &colorSpace) const;
};
