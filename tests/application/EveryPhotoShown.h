#pragma once

#include "application/scene/LMTextureRenderer.h"
#include "application/holders/LMBasicImageholderView.h"
#include "application/windows/LMDocument.h"
#include "application/windows/LMThemeController.h"

namespace applicationtest {

// Every holder of the document shows its photo at its final quality.
inline bool everyPhotoShown(LMDocument &document)
{
    for (const auto &holder : document.theme()->holders()) {
        auto *image = dynamic_cast<LMBasicImageholderView *>(holder.get());
        if (image && (image->isLoadingImage() || !image->showsFinalPicture() || image->renderer().isBusy()))
            return false;
    }
    return true;
}

}  // namespace applicationtest
