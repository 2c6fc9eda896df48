#pragma once

#include <QtGlobal>

#include <cstddef>

namespace platform::imaging {

// Conversions between the half floats the device keeps working-space pixels in and floats, in
// SIMD, so that pixels cross between the device and the processor at two bytes a value.
class HalfFloats {
public:
    static void widen(const quint16 *halves, float *floats, std::ptrdiff_t count);
    static void narrow(const float *floats, quint16 *halves, std::ptrdiff_t count);
};

}  // namespace platform::imaging
