/*
 * Holds the text of the engine's own kernels and hands out the compiled kernels by name. The first
 * call to builtinKernel registers the processor routines, compiles the whole text under the name
 * "builtin" and keeps the kernels in a table that lasts as long as the process; later calls only
 * look a name up. The text and those processor routines state the same arithmetic twice, so a
 * change to a formula, an argument's position or a loop's order has to be made in both. A name
 * that the table lacks gives a shared empty kernel.
 */
#include "platform/imaging/BuiltinKernels.h"

#include "platform/foundation/Log.h"
#include "platform/imaging/BuiltinProcessorRoutines.h"
#include "platform/imaging/KernelProgram.h"

#include <QHash>

namespace platform::imaging {

namespace {

// One string, compiled as a whole; functions without the `kernel` keyword are helpers for the
// kernels after them. The processor routines find arguments by position, samplers and values
// counted apart: for gaussianPass, direction is value 0, sigma value 1 and reach value 2. Samples
// are premultiplied, so kernels that need the colour itself divide by alpha first. In gaussianPass
// with sigma 1, q is 0.6065, the first pair weighs 0.6065 and 0.1353, and its single read lies at
// 1 + 0.1353 / 0.7419 = 1.18 pixels.
const char *const builtinText = R"(
const vec3 luminanceWeights = vec3(0.2126, 0.7152, 0.0722);

vec3 linearFromSrgb(vec3 c)
{
    c = max(c, vec3(0.0));
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
vec3 srgbFromLinear(vec3 c)
{
    c = max(c, vec3(0.0));
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

kernel vec4 copy(sampler src)
{
    return sample(src, destCoord());
}

// Working space in, premultiplied sRGB for an 8-bit bitmap out, red first or, when blueFirst
// is 1, in ARGB32's byte order (blue, green, red, alpha), so that reading back is a plain copy.
kernel vec4 encodeSrgb(sampler src, float blueFirst)
{
    vec4 c = sample(src, destCoord());
    float a = clamp(c.a, 0.0, 1.0);
    if (a <= 0.0)
        return vec4(0.0);
    vec4 encoded = vec4(srgbFromLinear(clamp(c.rgb / a, 0.0, 1.0)) * a, a);
    return blueFirst > 0.5 ? encoded.bgra : encoded;
}

// Reads the corner of four pixels of a twice larger image: their average.
kernel vec4 halve(sampler src)
{
    return sample(src, destCoord() * 2.0);
}

// One direction of a Gaussian blur. Taps go in pairs read between two texels, so one linear
// read weighs both; weights follow g(k + 1) = g(k) q^(2k + 1) with q = exp(-1 / (2 sigma^2)).
// 8-bit texels are read one by one, each decoded as it is read: a read between two would blend
// their encoded levels, which the processor's blur, reading decoded pixels, does not.
kernel vec4 gaussianPass(sampler src, vec2 direction, float sigma, float reach)
{
    vec2 p = destCoord();
    float q = exp(-0.5 / (sigma * sigma));
    float qSquared = q * q;
    vec4 sum = sample(src, p);
    float total = 1.0;
    float g = 1.0;
    float ratio = q;
    for (float k = 1.0; k <= reach; k += 2.0) {
        g *= ratio;
        ratio *= qSquared;
        float first = g;
        g *= ratio;
        ratio *= qSquared;
        float weight = first + g;
        if (weight < 1e-20)
            break;
        if (src.decode) {
            vec2 near = direction * k;
            vec2 far = direction * (k + 1.0);
            sum += first * (sample(src, p + near) + sample(src, p - near))
                 + g * (sample(src, p + far) + sample(src, p - far));
        } else {
            vec2 offset = direction * (k + g / weight);
            sum += weight * (sample(src, p + offset) + sample(src, p - offset));
        }
        total += 2.0 * weight;
    }
    return sum / total;
}

// The average along a line of 2 radius + 1 pixels through the pixel.
kernel vec4 motionBlur(sampler src, vec2 direction, float radius)
{
    vec2 p = destCoord();
    vec4 sum = sample(src, p);
    float k = 1.0;
    for (; k + 1.0 <= radius; k += 2.0) {
        vec2 offset = direction * (k + 0.5);
        sum += 2.0 * (sample(src, p + offset) + sample(src, p - offset));
    }
    if (k <= radius)
        sum += sample(src, p + direction * k) + sample(src, p - direction * k);
    return sum / (2.0 * radius + 1.0);
}

kernel vec4 colorInvert(sampler src)
{
    vec4 c = unpremultiply(sample(src, destCoord()));
    return premultiply(vec4(1.0 - c.rgb, c.a));
}

// The mask's luminance chooses between the image (1) and the background (0).
kernel vec4 blendWithMask(sampler image, sampler background, sampler mask)
{
    vec2 p = destCoord();
    float amount = clamp(dot(sample(mask, p).rgb, luminanceWeights), 0.0, 1.0);
    return mix(sample(background, p), sample(image, p), amount);
}

// Red and green of the displacement image, as encoded in sRGB, move the read point by
// scale * (value - 0.5); mid grey moves nothing.
kernel vec4 displacement(sampler image, sampler displacementMap, float scale)
{
    vec2 p = destCoord();
    vec4 d = unpremultiply(sample(displacementMap, p));
    vec2 offset = scale * (srgbFromLinear(d.rgb).rg - 0.5);
    return sample(image, p + offset);
}

uint hashOf(uint x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Every pixel its own random colour and alpha, the same at every render.
kernel vec4 randomNoise()
{
    ivec2 cell = ivec2(floor(destCoord()));
    uint seed = hashOf(uint(cell.x) ^ hashOf(uint(cell.y) + 0x9e3779b9U));
    uint r = hashOf(seed);
    uint g = hashOf(r);
    uint b = hashOf(g);
    uint a = hashOf(b);
    vec4 c = vec4(uvec4(r, g, b, a) >> 8U) / 16777216.0;
    return premultiply(c);
}

kernel vec4 exposure(sampler src, float ev)
{
    vec4 c = sample(src, destCoord());
    return vec4(c.rgb * exp2(ev), c.a);
}

kernel vec4 unsharpCombine(sampler image, sampler blurred, float intensity)
{
    vec2 p = destCoord();
    vec4 c = sample(image, p);
    vec4 b = sample(blurred, p);
    return vec4(clamp(c.rgb + intensity * (c.rgb - b.rgb), 0.0, c.a), c.a);
}

// The largest value of each channel within a disc of the radius.
kernel vec4 morphologyMaximum(sampler src, float radius)
{
    vec2 p = destCoord();
    vec4 best = sample(src, p);
    float reach = floor(radius);
    float limit = radius * radius;
    for (float y = -reach; y <= reach; y += 1.0) {
        for (float x = -reach; x <= reach; x += 1.0) {
            if (x * x + y * y <= limit)
                best = max(best, sample(src, p + vec2(x, y)));
        }
    }
    return best;
}

float lanczos3(float x)
{
    x = abs(x);
    if (x < 1e-5)
        return 1.0;
    if (x >= 3.0)
        return 0.0;
    float px = 3.14159265358979 * x;
    return 3.0 * sin(px) * sin(px / 3.0) / (px * px);
}

// Resamples along one axis by the scale: the destination coordinate c reads around c / scale,
// with the filter widened by 1 / scale when shrinking.
kernel vec4 lanczosPass(sampler src, vec2 axis, float scale)
{
    vec2 p = destCoord();
    float along = dot(p, axis);
    vec2 across = p - axis * along;
    float centre = along / scale;
    float stretch = min(scale, 1.0);
    float reach = 3.0 / stretch;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (float x = floor(centre - reach) + 0.5; x <= centre + reach; x += 1.0) {
        float weight = lanczos3((x - centre) * stretch);
        sum += weight * sample(src, across + axis * x);
        total += weight;
    }
    vec4 c = total != 0.0 ? sum / total : vec4(0.0);
    float a = clamp(c.a, 0.0, 1.0);
    return vec4(clamp(c.rgb, 0.0, a), a);
}
)";

}  // namespace

// The name is matched exactly, case included. The reference stays good for the life of the
// process, since the table and the fallback are both function statics that nothing changes after
// they are built.
const Kernel &builtinKernel(const char *name)
{
    // The language runs this initialiser once even when several threads arrive together: one
    // compiles while the others wait. The table is const from then on, so lookups need no lock.
    // Nothing called from the lambda may call builtinKernel, because entering a static's
    // initialisation again from within is undefined.
    static const QHash<QString, std::shared_ptr<const Kernel>> kernels = [] {
        // Comes before the compilation, so that the processor versions are already known under
        // "builtin" when the kernels of that text are made.
        addBuiltinProcessorRoutines();
        QHash<QString, std::shared_ptr<const Kernel>> byName;
        // The text name has to equal the one the processor routines are registered under.
        // fromLatin1 turns each byte into one character, so the text must stay plain ASCII. Were
        // two kernels to share a name, insert would keep the later one.
        for (auto &kernel : Kernel::compileShipped(QString::fromLatin1(builtinText), QStringLiteral("builtin")))
            byName.insert(kernel->name(), kernel);
        return byName;
    }();
    // Without a device nothing renders; a kernel that cannot build keeps callers simple.
    static const Kernel missing(std::make_shared<Kernel::Data>(Kernel::Data{{}, std::make_shared<KernelProgram>(), {}}));
    auto found = kernels.constFind(QLatin1String(name));
    // One star goes from the iterator to the stored shared pointer, the other from that to the
    // kernel. The table keeps its ownership and the caller only borrows.
    return found == kernels.constEnd() ? missing : **found;
}

}  // namespace platform::imaging
