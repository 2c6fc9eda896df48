#pragma once

namespace Tessarine {

class VXContactPickerViewController;

// Told after each choice in the picker: option 0 another contact, 1 a postal address, 2 an
// e-mail address, 3 a phone number.
class VXContactPickerViewControllerDelegate {
public:
    virtual ~VXContactPickerViewControllerDelegate() = default;
    virtual void applySelection(VXContactPickerViewController *picker, int option) = 0;
};

}  // namespace Tessarine
