/*
 * Loads a shadow when its name is set and puts it under the image when the output is asked for.
 * loadShadow keeps the picture in m_shadow and its margins in m_margin, and sets the picture only
 * if margins were found, so a non-null m_shadow always has its margins. outputImage gets the place
 * from shadowTransform and returns the input alone if there is none.
 */
#include "library/compositing/VXPictureShadowFilter.h"

#include "library/compositing/NamedResourcePicture.h"
#include "library/resources/ResourceFolders.h"

using platform::imaging::Image;
namespace attribute = platform::imaging::attribute;

namespace {
QString shadowFolder()
{
    return QVXExtension::directoryForResourceType(QStringLiteral("QVX-S")).value_or(QStringLiteral("Shadows"));
}
}  // namespace

void VXPictureShadowFilter::registerClassOnce()
{
    registerClass<VXPictureShadowFilter>(className);
    registerInputKeys(className, {imageKey, shadowNameKey});
}

VXPictureShadowFilter::VXPictureShadowFilter(const platform::foundation::Bundle &bundle) : VXFilter(className), m_bundle(bundle)
{
    declareInput(imageKey, {{attribute::Type, attribute::TypeImage}});
    declareInput(shadowNameKey, {});
}

QStringList VXPictureShadowFilter::shadowNames(const platform::foundation::Bundle &bundle)
{
    return QVXExtension::resourceIDNamesForImageResourcesAvoding(bundle, std::nullopt, shadowFolder());
}

QVariantMap VXPictureShadowFilter::attributes() const
{
    QVariantMap all = VXFilter::attributes();
    const QStringList names = shadowNames(m_bundle);
    if (!names.isEmpty())
        all.insert(shadowNameKey, QVariantMap{{attribute::Choices, names}, {attribute::Default, names.last()}});
    return all;
}

// One factor serves both axes, so the shadow keeps its proportions and the picture's height plays
// no part. For a picture at (10, 20), 200 wide, a shadow 440 wide and margins 40 and 30, k is 200
// / 400 = 0.5 and the shift is (-10, 5): the shadow starts 20 left of and 15 below the picture and
// ends at x = 210, the picture's right edge.
std::optional<QTransform> VXPictureShadowFilter::shadowTransform(const QRectF &picture, double shadowWidth, const QSizeF &margin)
{
    const double widthRightOfMargin = shadowWidth - margin.width();
    if (!(widthRightOfMargin > 0))
        return std::nullopt;
    const double k = picture.width() / widthRightOfMargin;
    return QTransform(k, 0, 0, k, picture.x() - k * margin.width(), picture.y() - k * margin.height());
}

void VXPictureShadowFilter::setValue(const QString &key, const QVariant &value)
{
    VXFilter::setValue(key, value);
    if (key == shadowNameKey)
        loadShadow(value.toString());
}

void VXPictureShadowFilter::loadShadow(const QString &name)
{
    // Reset first, so that a name that is empty or not found removes the previous shadow.
    m_shadow = {};
    m_margin = {};
    if (name.isEmpty())
        return;
    const auto found = NamedResourcePicture::find(m_bundle, shadowFolder(), name, std::nullopt, 2);
    if (found)
        VXFilter::setValue(shadowNameKey, found->canonicalName);
    NamedResourcePicture::reportProblems(found, name, QStringLiteral("Shadow %1 has wrong number of Name-Components %2 (%3)"),
                                         QStringLiteral("Shadow Picture '%1' not found"));
    if (!found)
        return;
    if (!found->numbers)
        return;   // without margins the shadow has no place under the picture
    m_shadow = found->image;
    m_margin = QSizeF((*found->numbers)[0], (*found->numbers)[1]);
}

Image VXPictureShadowFilter::outputImage() const
{
    const Image input = imageValue(imageKey);
    if (input.isNull() || m_shadow.isNull())
        return input;
    const auto placed = shadowTransform(input.extent(), m_shadow.extent().width(), m_margin);
    if (!placed)
        return input;
    // The input lies on top, and the result is not cropped, so the shadow may reach beyond the
    // picture.
    return input.composited(m_shadow.transformed(*placed));
}
