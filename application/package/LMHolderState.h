#pragma once

#include <QVariantMap>

// What one holder is apart from any view that shows it, as far as the theme asks: the holder's
// description, written from this state alone, so that saving, copying and merging need no view.
// Main thread only.
class LMHolderState {
public:
    LMHolderState() = default;
    virtual ~LMHolderState() = default;
    LMHolderState(const LMHolderState &) = delete;
    LMHolderState &operator=(const LMHolderState &) = delete;

    // The holder's description. Without `resources` it is a copy in memory, the pictures in it
    // as objects; with them, the pictures the package stores go into `resources` under their
    // names unless `suppressImages`.
    virtual QVariantMap describe(QVariantMap *resources, bool suppressImages) const = 0;
    // The description once the work still pending for it is done (a picture still being read
    // taken in, a missing picture name given): what saving and copying write.
    virtual QVariantMap completeDescription(QVariantMap *resources, bool suppressImages)
    {
        return describe(resources, suppressImages);
    }
};
