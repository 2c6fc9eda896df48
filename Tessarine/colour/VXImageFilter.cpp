#include "Tessarine/colour/VXImageFilter.h"

#include "Tessarine/colour/ImageWrapRoutine.h"

#include "platform/foundation/Bundle.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <mutex>

using platform::imaging::Kernel;
using platform::imaging::Sampler;

namespace Tessarine {

namespace {

const QString inputImageKey = QStringLiteral("inputImage");

// Kernels by the path of their text; a text that gave none is remembered as none.
std::shared_ptr<const Kernel> compiledKernel(const QString &path)
{
    // The texts' processor versions are known before the first text compiles.
    static std::once_flag routinesAdded;
    std::call_once(routinesAdded, addImageWrapRoutine);
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const Kernel>> compiled;
    QMutexLocker lock(&mutex);
    if (const auto found = compiled.constFind(path); found != compiled.constEnd())
        return *found;
    std::shared_ptr<const Kernel> kernel;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // Named by its file, so that the routines' processor versions are found.
        const QString name = QFileInfo(path).completeBaseName();
        const auto kernels = Kernel::compile(QString::fromUtf8(file.readAll()), nullptr, name);
        if (!kernels.empty())
            kernel = kernels.front();
    }
    compiled.insert(path, kernel);
    return kernel;
}

}  // namespace

std::shared_ptr<VXImageFilter> VXImageFilter::make(const QString &kernelName)
{
    return make(kernelName, platform::foundation::Bundle::main());
}

std::shared_ptr<VXImageFilter> VXImageFilter::make(const QString &kernelName, const platform::foundation::Bundle &bundle)
{
    const auto path = bundle.pathForResource(kernelName, QStringLiteral("kernel"), QStringLiteral("Kernels"));
    if (!path)
        return nullptr;
    auto kernel = compiledKernel(*path);
    if (!kernel)
        return nullptr;
    return std::shared_ptr<VXImageFilter>(new VXImageFilter(kernelName, std::move(kernel)));
}

VXImageFilter::VXImageFilter(const QString &kernelName, std::shared_ptr<const Kernel> kernel)
    : Filter(kernelName)
    , m_kernel(std::move(kernel))
{
    declareInput(inputImageKey, {{platform::imaging::attribute::Type, platform::imaging::attribute::TypeImage}});
}

platform::imaging::Image VXImageFilter::outputImage() const
{
    const platform::imaging::Image input = imageValue(inputImageKey);
    if (input.isNull())
        return {};
    const QRectF extent = input.extent();
    Kernel::ApplyOptions options;
    // The kernel reads far from the point it computes: every part of the output needs the whole input.
    options.regionOfInterest = [extent](int, const QRectF &) { return extent; };
    return m_kernel->apply(extent, {Sampler(input)}, options);
}

std::shared_ptr<platform::imaging::Filter> VXImageFilter::copy() const
{
    auto twin = std::shared_ptr<VXImageFilter>(new VXImageFilter(name(), m_kernel));
    twin->setValue(inputImageKey, value(inputImageKey));
    return twin;
}

}  // namespace Tessarine
