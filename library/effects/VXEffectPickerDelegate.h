#pragma once

#include <memory>

class VXEffect;
class VXEffectPicker;

// Hears what the effect picker's pointer rests on and what, if anything, was chosen. Each effect
// passed is a new instance with default settings, owned by the delegate from then on.
class VXEffectPickerDelegate {
public:
    virtual ~VXEffectPickerDelegate() = default;
    // Null when no item is highlighted.
    virtual void effectPickerPreviewing(VXEffectPicker *picker, std::unique_ptr<VXEffect> effect) = 0;
    // Null when the menu closed without a choice.
    virtual void effectPickerDidSelectEffect(VXEffectPicker *picker, std::unique_ptr<VXEffect> effect) = 0;
};
