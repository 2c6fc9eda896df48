#pragma once

#include <QtGlobal>

namespace platform::controls {
class PopUpButton;
}

namespace Tessarine {

// The stroke alignments a line-alignment pop-up offers as tags.
extern qint64 kVXLineStyleAlignmentInner;
extern qint64 kVXLineStyleAlignmentCenter;
extern qint64 kVXLineStyleAlignmentOuter;

// Turn a pop-up into a chooser of a line's cap, join or stroke alignment, shown as pictures only;
// the chosen value is the selected item's tag (the line-cap and line-join values, and the
// alignments above). Each button gets its own copy of a menu made once from the framework's
// pictures; a missing button does nothing.
void VXLineSetupCapStyleButton(platform::controls::PopUpButton *button);
void VXLineSetupJoinStyleButton(platform::controls::PopUpButton *button);
void VXLineSetupAlignmentButton(platform::controls::PopUpButton *button);

}  // namespace Tessarine
