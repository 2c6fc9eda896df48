#pragma once

#include "platform/appkit/ColourPanel.h"

#include <QColorDialog>
#include <QWidget>

// The parts of the shared colour panel a person works with. Qt's panel keeps them private, so
// they are found by their class names; a part that is missing is null, and the clicks of
// VisibleClick.h then fail saying so.
namespace ColourPanelParts {

inline QWidget *part(const char *className, int index = 0)
{
    int seen = 0;
    for (QWidget *child : platform::appkit::ColourPanel::shared().findChildren<QWidget *>()) {
        if (qstrcmp(child->metaObject()->className(), className) == 0 && seen++ == index)
            return child;
    }
    return nullptr;
}

// The field of hues (across) and saturations (down).
inline QWidget *colourField()
{
    return part("QColorPicker");
}

// The grid of basic colours above the person's own.
inline QWidget *basicColours()
{
    return part("QWellArray");
}

}  // namespace ColourPanelParts
