#include "Tessarine/expressions/VXOutlineFilter.h"

#include "Tessarine/expressions/OutlineRoutine.h"

#include "platform/foundation/Bundle.h"
#include "platform/imaging/FilterRegistry.h"

#include <QCoreApplication>
#include <QFile>

#include <mutex>

namespace Tessarine {

using platform::imaging::Filter;
using platform::imaging::Image;
using platform::imaging::Kernel;
using platform::imaging::Sampler;

namespace {

const QString kInputImage = QStringLiteral("inputImage");
const QString kInputRadius = QStringLiteral("inputRadius");

// The widening filter, shared by all outline filters; its inputs change on every use, so uses
// take turns.
struct Morphology {
    std::mutex mutex;
    std::shared_ptr<Filter> filter = Filter::make(QStringLiteral("CIMorphologyMaximum"));
};

Morphology& morphology()
{
    static Morphology shared;
    return shared;
}

// Registered by name once the application object exists: the registry's built-in filters must
// not be set up during static initialisation, before their own constants are.
void registerOutlineFilter()
{
    platform::imaging::FilterRegistry::registerFilter(QStringLiteral("VXOutlineFilter"),
                                                      [] { return std::make_shared<VXOutlineFilter>(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerOutlineFilter)

VXOutlineFilter::VXOutlineFilter() : Filter(QStringLiteral("VXOutlineFilter"))
{
    namespace attribute = platform::imaging::attribute;
    declareInput(kInputImage, {{attribute::Type, attribute::TypeImage}});
    declareInput(kInputRadius, {{attribute::Type, attribute::TypeDistance}, {attribute::Default, 2.0}});
    setValue(kInputRadius, 2.0);
}

void VXOutlineFilter::setInputImage(const Image& image)
{
    setValue(kInputImage, image.isNull() ? QVariant() : QVariant::fromValue(image));
}

void VXOutlineFilter::setInputRadius(double radius)
{
    setValue(kInputRadius, radius);
}

Image VXOutlineFilter::outputImage() const
{
    return outlineImage(inputImage(), inputRadius(), outlineKernel());
}

Image VXOutlineFilter::outlineImage(const Image& input, double radius, const Kernel* kernel)
{
    Image widened = input;
    {
        Morphology& shared = morphology();
        const std::lock_guard lock(shared.mutex);
        if (shared.filter) {
            shared.filter->setValue(kInputImage, input.isNull() ? QVariant() : QVariant::fromValue(input));
            shared.filter->setValue(kInputRadius, radius);
            widened = shared.filter->outputImage();
            shared.filter->setValue(kInputImage, QVariant()); // keep no image alive in the shared filter
        }
    }
    if (!kernel || widened.isNull() || input.isNull())
        return widened;
    Kernel::ApplyOptions options;
    options.regionOfInterest = [](int, const QRectF& destination) { return destination; };
    return kernel->apply(widened.extent(), {Sampler(input), Sampler(widened)}, options);
}

const Kernel* VXOutlineFilter::outlineKernel()
{
    static const std::shared_ptr<const Kernel> kernel = []() -> std::shared_ptr<const Kernel> {
        const std::optional<QString> path =
            platform::foundation::Bundle::framework().pathForResource(QStringLiteral("VXOutlineFilter"), QStringLiteral("kernel"));
        if (!path)
            return nullptr;
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        // Named after its file, the routine is drawn by its processor version where the processor
        // path is in use, and the text compiled for the device only when the device draws it.
        addOutlineRoutine();
        const auto kernels = Kernel::compileShipped(QString::fromUtf8(file.readAll()), QStringLiteral("VXOutlineFilter"));
        return kernels.empty() ? nullptr : kernels.front();
    }();
    return kernel.get();
}

} // namespace Tessarine
