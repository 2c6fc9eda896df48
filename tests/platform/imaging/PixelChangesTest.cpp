#include "platform/imaging/HalfFloats.h"
#include "platform/imaging/PixelChanges.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::imaging;

// Pixels held as half floats are changed as the same pixels held as floats are, narrowed once,
// in every band of rows: a picture taller than a band, placed off the origin, with an extent
// that leaves some of its rows and columns transparent.
TEST(PixelChanges, HalfFloatsAreChangedAsFloatsAre)
{
    const QRect rect(-3, 5, 7, 600);
    PixelChanges changes;
    changes.add(
        [](float *pixels, int count) {
            for (int value = 0; value < count * 4; ++value)
                pixels[value] = pixels[value] * 0.5f + 0.125f;
        },
        QRectF(-2, 6, 5, 590), QRectF(-100, -100, 1000, 1000));
    const size_t values = size_t(rect.width()) * size_t(rect.height()) * 4;
    std::vector<float> floats(values);
    for (size_t value = 0; value < values; ++value)
        floats[value] = float(value % 997) / 997;
    std::vector<quint16> halves(values);
    HalfFloats::narrow(floats.data(), halves.data(), std::ptrdiff_t(values));
    // The floats the halves hold, so that both start from the same values.
    HalfFloats::widen(halves.data(), floats.data(), std::ptrdiff_t(values));

    changes.apply(floats.data(), rect);
    std::vector<quint16> expected(values);
    HalfFloats::narrow(floats.data(), expected.data(), std::ptrdiff_t(values));
    changes.applyToHalves(halves.data(), rect);

    size_t differing = 0;
    for (size_t value = 0; value < values; ++value)
        differing += halves[value] != expected[value];
    EXPECT_EQ(differing, 0u);
    // The rows beyond the extent, the first and the last two, are transparent; those within changed.
    const std::ptrdiff_t row = std::ptrdiff_t(rect.width()) * 4;
    EXPECT_EQ(halves[0], 0);
    EXPECT_EQ(halves[size_t(row * (rect.height() - 1))], 0);
    EXPECT_NE(halves[size_t(row * 300 + 8)], 0);
}
