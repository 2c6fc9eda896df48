/*
 * Blends two images with a kernel that is looked up by the name of the blend mode. The kernel
 * names are gathered once in classTables(), and both verifiedBlendMode() and outputImage() test a
 * mode against them. A render settles the output rectangle first, then stretches, then makes the
 * samplers and only then swaps them. The rectangle and the stretching therefore go by which image
 * is input and which is background, not by which one ends up on top.
 */
#include "library/compositing/VXAdjustableBlendFilter.h"

#include "library/filters/CheckedSampler.h"
#include "platform/foundation/Log.h"
#include "platform/imaging/Extent.h"

#include <QSet>

using platform::foundation::Log;
using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;
namespace extent = platform::imaging::extent;

namespace {

const QString blendNameKey = QStringLiteral("inputBlendName");
const QString switchKey = QStringLiteral("inputSwitchImages");
const QString stretchKey = QStringLiteral("inputStretchToFit");
const QString useExtentKey = QStringLiteral("inputUseExtent");
const QString sourceOver = QStringLiteral("sourceOver");

// modeNames is unset, not empty, when fewer than two kernels were read. blendModeNames() passes
// that difference on, while attributes() turns it into an empty list of choices.
struct ClassTables {
    QSet<QString> kernelNames;
    std::optional<QStringList> modeNames;
};

// Made on first use from the class's kernel text, read-only afterwards.
const ClassTables &classTables()
{
    // The initialisation runs once, even when several threads arrive together. It constructs a
    // filter, so the constructor must not call classTables(), directly or through
    // blendModeNames(): entering the initialisation again while it runs is undefined behaviour.
    static const ClassTables tables = [] {
        ClassTables made;
        const QStringList names = VXAdjustableBlendFilter().kernelNames();
        made.kernelNames = QSet<QString>(names.cbegin(), names.cend());
        // The list is written out by hand because its order is that of the menu. A name added here
        // needs a kernel of the same name, as outputImage() uses the mode name for the lookup.
        if (names.size() >= 2)
            made.modeNames = QStringList{sourceOver,
                                         QStringLiteral("colorBlend"),
                                         QStringLiteral("luminosityBlend"),
                                         QStringLiteral("multiply"),
                                         QStringLiteral("colorBurn"),
                                         QStringLiteral("linearBurn"),
                                         QStringLiteral("negativeMultiply"),
                                         QStringLiteral("colorDodge"),
                                         QStringLiteral("linearDodge"),
                                         QStringLiteral("overlay"),
                                         QStringLiteral("softLight"),
                                         QStringLiteral("hardLight"),
                                         QStringLiteral("vividLight"),
                                         QStringLiteral("linearLight"),
                                         QStringLiteral("hardMix")};
        return made;
    }();
    return tables;
}

// Scaled about the origin so that the image's extent takes the size of the rectangle.
Image stretchedTo(const Image &image, const QRectF &rect)
{
    const QRectF own = image.extent();
    if (own == rect)
        return image;
    // Only the size of the rectangle is used, and the scaling moves the image's corner too: an
    // extent of (10, 0, 100, 50) taken to the size 200 by 100 becomes (20, 0, 200, 100).
    return image.transformed(QTransform::fromScale(rect.width() / own.width(), rect.height() / own.height()));
}

}  // namespace

void VXAdjustableBlendFilter::registerClassOnce()
{
    registerClass<VXAdjustableBlendFilter>(className);
    registerInputKeys(className, {imageKey, backgroundKey, intensityKey, blendNameKey, switchKey, stretchKey});
}

VXAdjustableBlendFilter::VXAdjustableBlendFilter() : VXFilter(className)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(backgroundKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(intensityKey, {{attribute::Minimum, 0.0},
                                {attribute::SliderMinimum, 0.0},
                                {attribute::SliderMaximum, 1.0},
                                {attribute::Default, 1.0},
                                {attribute::Type, attribute::TypeDistance}});
    // The choices are filled in by attributes(): the class tables need an instance to be made.
    declareInput(blendNameKey, {{attribute::Default, sourceOver}});
    declareInput(switchKey, {{attribute::Default, false}});
    declareInput(stretchKey, {{attribute::Default, false}});
    declareInput(useExtentKey, {{attribute::Default, 0}});
}

std::optional<QStringList> VXAdjustableBlendFilter::blendModeNames()
{
    return classTables().modeNames;
}

QString VXAdjustableBlendFilter::verifiedBlendMode(const QString &name)
{
    // The lookup is exact, including upper and lower case. Nothing is logged when the name is
    // replaced.
    return !name.isNull() && classTables().kernelNames.contains(name) ? name : sourceOver;
}

QVariantMap VXAdjustableBlendFilter::attributes() const
{
    QVariantMap all = VXFilter::attributes();
    // toMap() gives a copy, so the entry has to be put back into the outer map after the choices
    // are added.
    QVariantMap blendName = all.value(blendNameKey).toMap();
    blendName.insert(attribute::Choices, blendModeNames().value_or(QStringList()));
    all.insert(blendNameKey, blendName);
    return all;
}

Image VXAdjustableBlendFilter::outputImage() const
{
    // The two images are left out of the list because a missing one is handled below: no input
    // gives a null image, no background gives the input unchanged.
    storeDefaultsWhereMissing({intensityKey, blendNameKey, switchKey, stretchKey, useExtentKey});
    Image input = imageValue(imageKey);
    if (input.isNull())
        return {};
    Image background = imageValue(backgroundKey);
    if (background.isNull())
        return input;
    const int useExtent = value(useExtentKey).toInt();
    // Taken from the extents before any stretching. For an input of (0, 0, 100, 100) and a
    // background of (50, 0, 100, 100), the values 0 and 1 pick one of these, and 2 or -1 gives (0,
    // 0, 150, 100). A value that is no number reads as 0.
    const QRectF rect = useExtent == 0   ? input.extent()
                        : useExtent == 1 ? background.extent()
                                         : extent::united(background.extent(), input.extent());
    if (value(stretchKey).toBool()) {
        input = stretchedTo(input, rect);
        background = stretchedTo(background, rect);
    }
    auto upper = QVXExtension::samplerWithNonNilImage(input);
    auto lower = QVXExtension::samplerWithNonNilImage(background);
    if (!upper || !lower)
        return {};
    // Swapping here leaves the output rectangle alone: with inputUseExtent 0 it is still the
    // input's extent, although the input is now the lower layer.
    if (value(switchKey).toBool())
        std::swap(upper, lower);
    platform::imaging::Kernel::ApplyOptions options;
    options.domain = extent::united(lower->image().extent(), input.extent());
    QString blendName = value(blendNameKey).toString();
    if (!classTables().kernelNames.contains(blendName)) {
        Log::warning(QStringLiteral("Adjustable Blend could not find blend '%1'").arg(blendName));
        blendName = QStringLiteral("blend");
    }
    return applyKernel(kernelWithName(blendName), rect, {*upper, *lower, value(intensityKey).toDouble()}, options);
}
