/*
 * Checks VXLayoutMirror, which reflects frames along one axis or leaves them alone, on a small
 * item with a frame and a rotation. The tests cover the mirrored frames, the pair of transforms
 * that turn a rotated item and undo each other, equality, and the archived form. Most rest on
 * mirroring being its own inverse.
 */
#include "GeometryTestSupport.h"

#include "Tessarine/foundation/VXLayoutMirror.h"
#include "platform/foundation/ArchiveDecoder.h"
#include "platform/foundation/ArchiveEncoder.h"
#include "platform/foundation/ArchiveError.h"

#include <cmath>

using namespace Tessarine;

namespace {

// Smallest possible item: it stores what it is given, so a test reads back exactly what the mirror
// has set.
class Item : public VXFrameRotatable {
public:
    Item(const QRectF& frame, double rotation) : m_frame(frame), m_rotation(rotation) {}
    QRectF editFrame() const override { return m_frame; }
    void setEditFrame(const QRectF& frame) override { m_frame = frame; }
    double editRotation() const override { return m_rotation; }
    void setEditRotation(double rotation) override { m_rotation = rotation; }

private:
    QRectF m_frame;
    double m_rotation;
};

// Four different numbers, so swapped axes or a mix-up of origin and size would show.
const QRectF frame(10, 20, 30, 40);

} // namespace

TEST(LayoutMirror, MirrorsFramesAlongItsAxis)
{
    // A mirrored origin is the mirror's value less origin and size: 100 − 10 − 30 = 60 across, 100
    // − 20 − 40 = 40 down.
    struct Case { VXLayoutMirror mirror; QRectF expected; };
    const Case cases[] = {
        {VXLayoutMirror::horizontal(100), {60, 20, 30, 40}},
        {VXLayoutMirror::vertical(100), {10, 40, 30, 40}},
        {VXLayoutMirror::none(), frame},
    };
    for (const Case& c : cases) {
        Item item(frame, 0);
        EXPECT_TRUE(sameRect(c.mirror.mirror(item), c.expected));
        EXPECT_TRUE(sameRect(c.mirror.mirrored(c.mirror.mirrored(frame)), frame));
        // Takes a frame in mirrored coordinates and stores the unmirrored one, so the item ends up
        // with the frame it began with.
        c.mirror.setMirrored(c.expected, item);
        EXPECT_TRUE(sameRect(item.editFrame(), frame));
    }
}

TEST(LayoutMirror, TransformsTurnAboutTheMirroredCentreAndUndoEachOther)
{
    const QPointF offset(3, -2);
    Item item(frame, 0.7);
    for (const VXLayoutMirror& mirror : {VXLayoutMirror::horizontal(100), VXLayoutMirror::vertical(80), VXLayoutMirror::none()}) {
        const QTransform forward = mirror.mirror(offset, item);
        const QTransform back = mirror.inverseMirror(offset, item);
        // The fixed point of the turn. For horizontal(100) the mirrored frame (60, 20, 30, 40) has
        // its centre at (75, 40), so the pivot is (78, 38).
        const QPointF pivot = mirror.mirrored(frame).center() + offset;
        EXPECT_TRUE(samePoint(forward.map(pivot), pivot, 1e-12));
        for (const QPointF& p : {QPointF(0, 0), QPointF(55, -12), QPointF(1e3, 7)})
            EXPECT_TRUE(samePoint(back.map(forward.map(p)), p, 1e-9));
    }
    // mirror() turns by minus the rotation: clockwise for a positive one.
    Item quarter(QRectF(-1, -1, 2, 2), M_PI / 2);
    EXPECT_TRUE(samePoint(VXLayoutMirror::none().mirror(QPointF(), quarter).map(QPointF(1, 0)), QPointF(0, -1), 1e-15));
}

TEST(LayoutMirror, EqualityComparesCaseAndValue)
{
    EXPECT_NE(VXLayoutMirror::horizontal(5), VXLayoutMirror::vertical(5));
    EXPECT_NE(VXLayoutMirror::horizontal(5), VXLayoutMirror::horizontal(6));
    EXPECT_EQ(VXLayoutMirror::none(), VXLayoutMirror::none());
    EXPECT_EQ(VXLayoutMirror::vertical(2), VXLayoutMirror::vertical(2));
}

TEST(LayoutMirror, CodedForm)
{
    using namespace platform::foundation;
    for (const VXLayoutMirror& mirror : {VXLayoutMirror::horizontal(5), VXLayoutMirror::vertical(2.5), VXLayoutMirror::none()}) {
        ArchiveEncoder encoder;
        mirror.encode(encoder);
        EXPECT_EQ(VXLayoutMirror::decode(ArchiveDecoder(encoder.values())), mirror);
    }
    ArchiveEncoder none;
    VXLayoutMirror::none().encode(none);
    // Without an axis there is no value to store, so the record holds the type only.
    EXPECT_EQ(none.values(), (QVariantMap{{"type", "None"}}));

    // Without a value the result is none() whatever the type says. With one, "Vertical" gives a
    // vertical mirror and the other type names, even "None", a horizontal one.
    struct Case { QVariantMap record; VXLayoutMirror expected; };
    const Case cases[] = {
        {{{"type", "Vertical"}}, VXLayoutMirror::none()},
        {{{"type", "Sideways"}, {"value", 5}}, VXLayoutMirror::horizontal(5)},
        {{{"type", "None"}, {"value", 5}}, VXLayoutMirror::horizontal(5)},
        {{{"type", "Vertical"}, {"value", 5}}, VXLayoutMirror::vertical(5)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VXLayoutMirror::decode(ArchiveDecoder(c.record)), c.expected);
    // A missing type, a type that is no string and a value that is no number are errors, not cases
    // for a default.
    for (const QVariantMap& bad : {QVariantMap{{"value", 5}}, QVariantMap{{"type", 3}, {"value", 5}},
             QVariantMap{{"type", "Vertical"}, {"value", "5"}}})
        EXPECT_THROW(VXLayoutMirror::decode(ArchiveDecoder(bad)), ArchiveError);
}
