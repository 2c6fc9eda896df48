#pragma once

#include <QString>

class LMHolder;
class QObject;

namespace platform::foundation {
class UndoManager;
}

// What a holder asks of the theme it stands in: where its undo steps go, whether the theme may be
// edited, new names for the person's images, and the theme's own work on its holder list. The
// theme answers it, so that holders need not know the theme's controller; a holder without an
// owner keeps to itself.
class LMHolderOwner {
public:
    virtual ~LMHolderOwner() = default;
    // The object notifications about the theme name as their poster, and that keeps its values.
    virtual QObject *ownerObject() = 0;
    virtual platform::foundation::UndoManager *undoManager() const = 0;
    virtual bool isEditable() const = 0;
    // A name for a new image of the person, unused in the theme.
    virtual QString imageNameFor(const QString &name) = 0;
    virtual void deleteHolder(LMHolder *holder) = 0;
    // Puts the placed holders' layers in the order of the holder list.
    virtual void reorderPlaceholders() = 0;
};
