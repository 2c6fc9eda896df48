#include "GeometryTestSupport.h"

#include "Tessarine/foundation/Alignment.h"
#include "platform/foundation/ArchiveError.h"

using namespace Tessarine;

TEST(SizeAlignment, FromImageAlignment)
{
    using A = VXAlignment;
    struct Case { Qt::Alignment image; VXSizeAlignment expected; };
    const Case cases[] = {
        {Qt::AlignTop | Qt::AlignHCenter, {A::center, A::start}},
        {Qt::AlignTop, {A::center, A::start}},
        {Qt::AlignTop | Qt::AlignLeft, {A::start, A::start}},
        {Qt::AlignTop | Qt::AlignRight, {A::end, A::start}},
        {Qt::AlignLeft | Qt::AlignVCenter, {A::start, A::center}},
        {Qt::AlignBottom, {A::center, A::end}},
        {Qt::AlignBottom | Qt::AlignLeft, {A::start, A::end}},
        {Qt::AlignBottom | Qt::AlignRight, {A::end, A::end}},
        {Qt::AlignRight, {A::end, A::center}},
        {Qt::AlignCenter, {A::center, A::center}},
        {Qt::AlignJustify | Qt::AlignTop, {A::center, A::center}},       // no image alignment
        {Qt::AlignLeft | Qt::AlignRight, {A::center, A::center}},
        {Qt::AlignTop | Qt::AlignBottom | Qt::AlignLeft, {A::center, A::center}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VXSizeAlignment::fromImageAlignment(c.image), c.expected) << int(c.image);
}

TEST(SizeAlignment, PlacesASizeInsideARectangle)
{
    using A = VXAlignment;
    const QRectF inside(10, 20, 100, 50);
    const QSizeF size(20, 10);
    struct Case { VXSizeAlignment aligned; QPointF origin; };
    const Case cases[] = {
        {{A::start, A::start}, {10, 20}}, {{A::center, A::center}, {50, 40}}, {{A::end, A::end}, {90, 60}},
        {{A::end, A::start}, {90, 20}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameRect(rect(size, inside, c.aligned), QRectF(c.origin, size)));
    // The image alignment top puts the size at the minimum y.
    EXPECT_EQ(rect(size, inside, VXSizeAlignment::fromImageAlignment(Qt::AlignTop)).y(), 20);
}

TEST(RectAlign, PlacesBySideAndVerticalAlignment)
{
    const QRectF receiver(0, 0, 100, 50);
    const QSizeF size(10, 10);
    struct Case { Qt::Alignment horizontal; VXVerticalAlignment vertical; QPointF origin; };
    const Case cases[] = {
        {Qt::AlignLeft, VXVerticalAlignment::top, {0, 40}},
        {Qt::AlignHCenter, VXVerticalAlignment::middle, {45, 20}},
        {Qt::AlignRight, VXVerticalAlignment::bottom, {90, 0}},
        {Qt::AlignJustify, VXVerticalAlignment::bottom, {0, 0}},
        {Qt::Alignment(), VXVerticalAlignment::top, {0, 40}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(sameRect(align(receiver, size, c.horizontal, c.vertical), QRectF(c.origin, size)));
}

TEST(VerticalAlignment, RawValuesAndCoding)
{
    EXPECT_EQ(verticalAlignmentFromRawValue(1), VXVerticalAlignment::middle);
    EXPECT_EQ(verticalAlignmentFromRawValue(3), std::nullopt);
    EXPECT_EQ(verticalAlignmentFromRawValue(-1), std::nullopt);
    EXPECT_EQ(encode(VXVerticalAlignment::bottom), QVariant(qint64(2)));
    EXPECT_EQ(decodeVerticalAlignment(encode(VXVerticalAlignment::bottom)), VXVerticalAlignment::bottom);
    EXPECT_EQ(decodeVerticalAlignment(QVariant(0.0)), VXVerticalAlignment::top);
    using platform::foundation::ArchiveError;
    for (const QVariant& bad : {QVariant(qint64(3)), QVariant(QStringLiteral("1")), QVariant(1.5), QVariant(true), QVariant()})
        EXPECT_THROW(decodeVerticalAlignment(bad), ArchiveError) << bad.toString().toStdString();
}
