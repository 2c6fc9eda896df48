#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/imaging/Filter.h"
#include "platform/imaging/FilterRegistry.h"
#include "platform/imaging/Kernel.h"

#include <QRectF>
#include <QStringList>
#include <QVariantList>
#include <QVector4D>

#include <memory>

// Base of the library's image filters. A filter's name is its class name; it finds its kernel
// text in the resource "Kernels/<class name>.cikernel", compiled once per process and shared by
// every instance. Classes declare their input keys and the extra state a copy must carry once,
// by class name; a class inherits none of its superclass's registrations.
//
// A subclass declares its inputs (declareInput) in its constructor, registers with registerClass
// so that it can be made by name, overrides outputImage, and calls postSettingsChanged when it
// changes its own inputs and postOutputChanged when its output changes without an input change.
// State that effect settings may set by name without being an input (a mode flag) is declared
// with declareInput too and left out of the registered input keys: effects set nothing else.
class VXFilter : public platform::imaging::Filter {
public:
    // The largest radius or distance in pixels any filter works with: beyond every full-size
    // export, and small enough that a blur's taps per pixel stay bounded.
    static constexpr double maximumLength = 1000;
    // The length held to plus or minus maximumLength; not a number counts as 0.
    static double boundedLength(double length);

    // Posted with the filter (as a platform::imaging::Filter pointer) as object.
    static inline const QString settingsNotification = QStringLiteral("vxfilterSettings");
    static inline const QString updateNotification = QStringLiteral("vxfilterupdate");

    // Input names many filters share.
    static inline const QString imageKey = QStringLiteral("inputImage");
    static inline const QString backgroundKey = QStringLiteral("inputBackgroundImage");
    static inline const QString intensityKey = QStringLiteral("inputIntensity");
    static inline const QString colorKey = QStringLiteral("inputColor");
    static inline const QString radiusKey = QStringLiteral("inputRadius");

    // Kernels are looked up in the bundle given, the program's resources by default.
    explicit VXFilter(const QString &className,
                      const platform::foundation::Bundle &bundle = platform::foundation::Bundle::main());

    // Makes the class known by its class name, to the filter registry and to instanceOfClass.
    template <class FilterClass>
    static void registerClass(const QString &className)
    {
        registerClassFactory(className,
                             [] { return std::static_pointer_cast<platform::imaging::Filter>(std::make_shared<FilterClass>()); });
    }
    static void registerClassFactory(const QString &className, platform::imaging::FilterRegistry::Factory factory);
    // A new instance of a registered library class, whatever else its name is registered for.
    static std::shared_ptr<platform::imaging::Filter> instanceOfClass(const QString &className);
    static void registerInputKeys(const QString &className, const QStringList &keys);
    // Key paths (see valueForKeyPath) whose values a copy takes over.
    static void registerForCopying(const QString &className, const QStringList &keyPaths);

    // The class's registered input keys, else the declared ones.
    QStringList inputKeys() const override;

    // The class's only kernel; null when it has none.
    std::shared_ptr<const platform::imaging::Kernel> kernel() const;
    std::shared_ptr<const platform::imaging::Kernel> kernelWithName(const QString &name) const;
    // The routine names of the class's kernel text, in text order; empty when it has none.
    QStringList kernelNames() const;

    // Inputs plus copies of the registered key paths.
    std::shared_ptr<platform::imaging::Filter> copy() const override;

    // x and y truncated toward zero, width and height as single-precision numbers: the extent
    // form kernels are applied with.
    static QVariantList arrayForRect(const QRectF &rect);
    static QRectF rectFromArray(const QVariantList &array);
    static QVector4D vectorForRect(const QRectF &rect);

    platform::imaging::Image outputImage() const override { return {}; }

    // The attribute dictionary of one input.
    QVariantMap settingsForKey(const QString &key) const { return attributesForKey(key); }

    // State that is not an input, reached by key path for copies; inputs by default.
    virtual QVariant valueForKeyPath(const QString &keyPath) const { return value(keyPath); }
    virtual void setValueForKeyPath(const QString &keyPath, const QVariant &value) { setValue(keyPath, value); }

protected:
    void postSettingsChanged() const;
    void postOutputChanged() const;

    // Stores each key's attribute default where the input holds nothing. Renders fill absent
    // inputs this way and the values stay, although a render changes nothing else.
    void storeDefaultsWhereMissing(const QStringList &keys) const;
    void storeWhereMissing(const QString &key, const QVariant &value) const;

    // Applies the kernel over the extent in its array form (arrayForRect); a null image without
    // a kernel.
    static platform::imaging::Image applyKernel(const std::shared_ptr<const platform::imaging::Kernel> &kernel,
                                                const QRectF &extent,
                                                const QList<platform::imaging::Kernel::Argument> &arguments,
                                                const platform::imaging::Kernel::ApplyOptions &options = {});
};
