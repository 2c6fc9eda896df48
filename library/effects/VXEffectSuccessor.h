#pragma once

#include "platform/imaging/Image.h"

#include <QStringList>
#include <QVariantMap>

// A link of an effect chain: the next effect, or the holder that receives the finished image.
class VXEffectSuccessor {
public:
    virtual ~VXEffectSuccessor() = default;

    // A null image changes nothing.
    virtual void setInputImage(const platform::imaging::Image &image) = 0;
    // Global settings travel down the chain unchanged ("portion", "keepInside").
    virtual void setGlobalSettings(const QVariantMap &globals) = 0;
    virtual void removeImageInput() = 0;
    // Appends the references of custom image files not yet in the list.
    virtual void addResourcesToArray(QStringList &resources) = 0;
};
