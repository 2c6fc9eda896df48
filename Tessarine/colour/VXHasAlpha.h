#pragma once

namespace Tessarine {

// An object whose picked colour carries an opacity of its own, 0 to 1.
class VXHasAlpha {
public:
    virtual ~VXHasAlpha() = default;
    virtual double alpha() const = 0;
};

}  // namespace Tessarine
