#pragma once

#include "platform/imaging/Image.h"
#include "platform/imaging/Sampler.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVector2D>
#include <QVector3D>
#include <QVector4D>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace platform::imaging {

// A routine of a kernel text, compiled for the GL device.
//
// The dialect is GLSL 3.30 with kernel routines and a prelude. A text holds any number of
//
//     kernel vec4 name(sampler src, float radius, vec2 centre, color tint) { ... }
//
// routines beside plain GLSL helpers and constants; every routine answers the premultiplied
// working-space colour of one destination pixel. Parameter types: sampler, float, vec2, vec3,
// vec4 and color (a vec4 handed over linearised and premultiplied). The prelude offers, all in
// working-space pixel coordinates (y up):
//
//     vec2 destCoord()                       centre of the pixel being computed
//     vec4 sample(sampler s, vec2 p)         the image at p (transparent or clamped outside)
//     vec2 samplerCoord(sampler s)           where s is read for this pixel (destCoord())
//     vec2 samplerTransform(sampler s, vec2 p)  p in the sampler's space (the same space)
//     vec4 samplerExtent(sampler s)          x, y, width, height of the sampler's image
//     vec2 samplerOrigin(sampler s), samplerSize(sampler s)
//     vec4 premultiply(vec4 c), unpremultiply(vec4 c)
//
// Helpers may take sampler parameters too. Compiler messages count lines from the text's start.
class Kernel {
public:
    struct Parameter {
        enum class Type { Sampler, Float, Vec2, Vec3, Vec4, Colour };
        Type type;
        QString name;
    };
    using Argument = std::variant<Sampler, double, QVector2D, QVector3D, QVector4D, QColor>;
    // The region of sampler number samplerIndex (counting samplers only) needed to compute the
    // destination rectangle.
    using RegionOfInterest = std::function<QRectF(int samplerIndex, const QRectF &destination)>;
    struct ApplyOptions {
        RegionOfInterest regionOfInterest;   // default: the destination rectangle
        std::optional<QRectF> domain;        // outside it the result is transparent
    };

    // Every routine of the text in text order; empty, with the compiler's message, when the text
    // does not compile or holds no routine. The text's name, where given, finds the routines'
    // processor versions (see ProcessorKernels); where the processor path is in use and every
    // routine has one, the text is read without the device, which then is not opened for it.
    static std::vector<std::shared_ptr<const Kernel>> compile(const QString &text, QString *message = nullptr,
                                                              const QString &textName = {});
    // The engine's own texts, known to compile: not compiled once more only for a message, so
    // each program is compiled once, when a pass first uses it (which logs any failure).
    static std::vector<std::shared_ptr<const Kernel>> compileShipped(const QString &text, const QString &textName = {});

    QString name() const;
    const QList<Parameter> &parameters() const;

    // The routine's output over the extent. Arguments follow the parameters in order; a wrong
    // count or type, or a sampler without an image, gives a null image and a warning.
    Image apply(const QRectF &extent, const QList<Argument> &arguments, const ApplyOptions &options = {}) const;

    struct Data;
    explicit Kernel(std::shared_ptr<const Data> data) : m_data(std::move(data)) {}
    const Data &data() const { return *m_data; }

private:
    static std::vector<std::shared_ptr<const Kernel>> compileRoutines(const QString &text, QString *message, bool check,
                                                                      const QString &textName);

    std::shared_ptr<const Data> m_data;
};

}  // namespace platform::imaging
