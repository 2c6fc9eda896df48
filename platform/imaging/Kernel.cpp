/*
 * Reads texts holding `kernel vec4` routines, rewrites them as GLSL fragment shaders and builds
 * the image nodes that run them. Compiling blanks the comments, turns the routine declarations
 * into plain GLSL and wraps the whole text once per routine between a shared prelude and a
 * generated main(). Applying a kernel checks the arguments and returns an image over a KernelNode,
 * with nothing drawn yet. Asked for a region, that node either renders its inputs and runs one
 * device pass, or reads its inputs' pixels and calls the routine's processor version; both ways
 * use the same needed regions, sampler extents and domain.
 */
#include "platform/imaging/Kernel.h"

#include "platform/foundation/Log.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/ShaderProgram.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/KernelProgram.h"
#include "platform/imaging/ProcessorEvaluation.h"
#include "platform/imaging/ProcessorKernel.h"
#include "platform/imaging/ProcessorPath.h"
#include "platform/imaging/ProcessorRead.h"
#include "platform/imaging/Renderer.h"
#include "platform/imaging/RowBands.h"
#include "platform/imaging/WorkingColour.h"

#include <QRegularExpression>

#include <algorithm>
#include <atomic>

using platform::foundation::Log;

namespace platform::imaging {

// Positions pass through as clip space and no varyings are handed on: the fragment stage finds its
// place from gl_FragCoord alone.
const char *const kernelVertexSource = R"(#version 330
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";

namespace {

// Put before every kernel's text. destCoord() turns gl_FragCoord, which counts from the bottom,
// into working space: with qv_flipHeight 100 the y of 0.5 becomes 99.5 before the origin is added.
// sample() fades a filtered transparent edge over one texel centred on the clip: for a clip
// starting at 0, coverage is 0.25 at -0.25, 0.5 at 0 and 1 from 0.5 on. The texel position is then
// held half a texel inside the clip, so a linear read takes in no neighbour beyond it. Decoding
// divides by alpha first, because the sRGB curve applies to unpremultiplied colour.
const char *const prelude = R"(#version 330
struct Sampler {
    sampler2D texture;
    mat3 toTexel;   // working space to texel coordinates
    vec4 clip;      // texel space: min x, min y, max x, max y
    int wrap;       // outside the clip: 0 transparent, 1 nearest edge, 2 repeated
    vec4 extent;    // working space: x, y, width, height
    bool filtered;  // linear reads
    vec2 texelScale;  // one over the texture's size
    vec4 crop;      // working space: min x, min y, max x, max y; outside it transparent
    bool decode;    // texels are 8-bit premultiplied sRGB
};
uniform vec2 qv_origin;
uniform float qv_flipHeight;
uniform vec4 qv_domain;
out vec4 qv_result;

vec2 destCoord()
{
    vec2 position = gl_FragCoord.xy;
    if (qv_flipHeight > 0.0)
        position.y = qv_flipHeight - position.y;
    return qv_origin + position;
}
vec4 sample(Sampler s, vec2 p)
{
    if (any(lessThan(p, s.crop.xy)) || any(greaterThanEqual(p, s.crop.zw)))
        return vec4(0.0);
    vec2 t = (s.toTexel * vec3(p, 1.0)).xy;
    vec2 low = s.clip.xy;
    vec2 high = s.clip.zw;
    float coverage = 1.0;
    if (s.wrap == 2) {
        t = low + mod(t - low, high - low);
    } else if (s.wrap == 0) {
        // Transparent beyond the clip, blended over the last half texel as a linear read would.
        vec2 inside = s.filtered ? clamp(min(t - low, high - t) + 0.5, 0.0, 1.0)
                               : step(low, t) * (vec2(1.0) - step(high, t));
        coverage = inside.x * inside.y;
        if (coverage <= 0.0)
            return vec4(0.0);
    }
    t = max(min(t, high - 0.5), low + 0.5);
    vec4 c = coverage * texture(s.texture, t * s.texelScale);
    if (s.decode && c.a > 0.0) {
        vec3 u = c.rgb / c.a;
        u = mix(u / 12.92, pow((u + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), u));
        c.rgb = u * c.a;
    }
    return c;
}
vec2 samplerCoord(Sampler s) { return destCoord(); }
vec2 samplerTransform(Sampler s, vec2 p) { return p; }
vec4 samplerExtent(Sampler s) { return s.extent; }
vec2 samplerOrigin(Sampler s) { return s.extent.xy; }
vec2 samplerSize(Sampler s) { return s.extent.zw; }
vec4 premultiply(vec4 c) { return vec4(c.rgb * c.a, c.a); }
vec4 unpremultiply(vec4 c) { return c.a > 0.0 ? vec4(c.rgb / c.a, c.a) : vec4(0.0); }
)";

// Atomic so that kernels compiled on several threads at once still get ids of their own.
std::atomic<quint64> nextProgramId{1};

// Comments become spaces (line breaks kept) so that neither the parser nor the line numbers of
// the compiler's messages are misled.
QString withoutComments(const QString &text)
{
    QString result = text;
    for (qsizetype i = 0; i + 1 < result.size(); ++i) {
        if (result[i] == u'/' && result[i + 1] == u'/') {
            while (i < result.size() && result[i] != u'\n')
                result[i++] = u' ';
        } else if (result[i] == u'/' && result[i + 1] == u'*') {
            qsizetype end = result.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? result.size() : end + 2;
            for (; i < end; ++i) {
                if (result[i] != u'\n')
                    result[i] = u' ';
            }
            // The inner loop stops one past the comment; stepping back lets the outer loop's
            // increment land on that character, which may itself open another comment.
            --i;
        }
    }
    return result;
}

// Types outside this table, such as int or mat3, give none, and compileRoutines() then refuses the
// whole text. A `color` is a vec4 to the shader but stays a type of its own here, since
// argumentFits() lets it take a QColor.
std::optional<Kernel::Parameter::Type> parameterType(const QString &word)
{
    using Type = Kernel::Parameter::Type;
    static const QHash<QString, Type> types = {{QStringLiteral("sampler"), Type::Sampler},
                                               {QStringLiteral("float"), Type::Float},
                                               {QStringLiteral("vec2"), Type::Vec2},
                                               {QStringLiteral("vec3"), Type::Vec3},
                                               {QStringLiteral("vec4"), Type::Vec4},
                                               {QStringLiteral("color"), Type::Colour}};
    auto found = types.constFind(word);
    return found == types.constEnd() ? std::nullopt : std::optional(*found);
}

// One `kernel` declaration as parsed: its parameters stand in the order of the text, which is also
// the order of the uniforms and of the arguments to apply().
struct Routine {
    QString name;
    QList<Kernel::Parameter> parameters;
};

QString glslType(Kernel::Parameter::Type type)
{
    switch (type) {
    case Kernel::Parameter::Type::Sampler:
        return QStringLiteral("Sampler");
    case Kernel::Parameter::Type::Float:
        return QStringLiteral("float");
    case Kernel::Parameter::Type::Vec2:
        return QStringLiteral("vec2");
    case Kernel::Parameter::Type::Vec3:
        return QStringLiteral("vec3");
    // Vec4 and Colour both end here: the shader sees a colour as four plain floats.
    default:
        return QStringLiteral("vec4");
    }
}

// Builds the shader for one routine: prelude, one uniform per parameter, the whole translated
// text, then a main() calling that routine. The uniforms are named by position, qv_a0, qv_a1 and
// so on, so they cannot clash with the parameter names the text chose.
QByteArray fragmentSource(const QString &body, const Routine &routine)
{
    QString source = QString::fromLatin1(prelude);
    QStringList arguments;
    for (qsizetype index = 0; index < routine.parameters.size(); ++index) {
        const QString name = QStringLiteral("qv_a%1").arg(index);
        source += QStringLiteral("uniform %1 %2;\n").arg(glslType(routine.parameters[index].type), name);
        arguments << name;
    }
    // Numbering starts over here, so the lines of the prelude and the uniforms do not count in the
    // compiler's messages.
    source += QStringLiteral("#line 1\n") + body;
    // arg() works on this literal alone, before it is appended, so a percent sign in the kernel's
    // own text is left as it is. Pixels whose centre lies outside qv_domain become transparent,
    // its right and bottom edges counting as outside.
    source += QStringLiteral("\nvoid main()\n{\n    vec2 qv_p = destCoord();\n"
                             "    bool qv_inside = all(greaterThanEqual(qv_p, qv_domain.xy)) && all(lessThan(qv_p, qv_domain.zw));\n"
                             "    qv_result = qv_inside ? %1(%2) : vec4(0.0);\n}\n")
                  .arg(routine.name, arguments.join(QStringLiteral(", ")));
    return source.toUtf8();
}

// The kernel's output over a region: samplers rendered over their regions of interest, then
// one pass of the routine.
class KernelNode final : public ImageNode {
public:
    KernelNode(const QRectF &extent, std::shared_ptr<const Kernel::Data> kernel, QList<Kernel::Argument> arguments,
               Kernel::ApplyOptions options)
        : ImageNode(extent), m_kernel(std::move(kernel)), m_arguments(std::move(arguments)),
          m_options(std::move(options))
    {
        // Each input is held once, so that the renderer can tell images shared by several
        // nodes (whose pixels it keeps) from the rest (whose pixels it frees at once).
        for (Kernel::Argument &argument : m_arguments) {
            // The emptied Sampler stays as a placeholder, so the arguments keep their positions
            // while m_inputs numbers the samplers alone: (sampler, float, sampler) gives inputs 0
            // and 1. The image, extent and filter have to be taken before the reset.
            if (auto *sampler = std::get_if<Sampler>(&argument)) {
                m_inputs.push_back({sampler->effectiveImage(), sampler->extent(),
                                    sampler->options().filter == SamplerOptions::Filter::Nearest});
                *sampler = Sampler();
            }
        }
    }

    // Draws the region on the device: each input is rendered over the pixels needed of it, the
    // other arguments become uniform values, and both go to runPass() in parameter order, as the
    // shader's uniforms were declared.
    Source render(Renderer &renderer, const QRect &region) const override
    {
        std::vector<Renderer::PassArgument> passArguments;
        // Counts samplers only, so that it indexes m_inputs and is the number the
        // region-of-interest callback receives: in (float, sampler, sampler) the last argument is
        // 1.
        int samplerIndex = 0;
        for (const Kernel::Argument &argument : m_arguments) {
            if (std::holds_alternative<Sampler>(argument)) {
                const Input &input = m_inputs[size_t(samplerIndex)];
                // The renderer is asked for the region of interest and given the way to compute
                // it, with node, sampler and region to tell the question by.
                const QRect needed = neededOf(samplerIndex, region, [&](const std::function<QRectF()> &ask) {
                    return renderer.regionOfInterest(this, samplerIndex, region, ask);
                });
                const QRectF extent = samplerExtent(input);
                const QVector4D extentValue(float(extent.x()), float(extent.y()), float(extent.width()), float(extent.height()));
                Renderer::SamplerArgument pass{renderer.render(input.image.node(), needed), input.nearest, extentValue};
                // One input without a texture fails the whole pass; an empty source is returned
                // instead of drawing with a gap among the arguments.
                if (!pass.source.texture)
                    return {};
                passArguments.emplace_back(std::move(pass));
                ++samplerIndex;
            } else if (const auto *number = std::get_if<double>(&argument)) {
                passArguments.emplace_back(float(*number));
            } else if (const auto *pair = std::get_if<QVector2D>(&argument)) {
                passArguments.emplace_back(*pair);
            } else if (const auto *triple = std::get_if<QVector3D>(&argument)) {
                passArguments.emplace_back(*triple);
            } else if (const auto *quadruple = std::get_if<QVector4D>(&argument)) {
                passArguments.emplace_back(*quadruple);
            } else if (const auto *colour = std::get_if<QColor>(&argument)) {
                // Only a QColor is converted to the working space. A QVector4D passed for a
                // `color` parameter goes through the branch above unchanged, so its caller must
                // supply working values.
                passArguments.emplace_back(colour::working(*colour));
            }
        }
        Renderer::Target target;
        const QRectF domain = passDomain();
        target.domain = QVector4D(float(domain.left()), float(domain.top()), float(domain.right()), float(domain.bottom()));
        return renderer.runPass(*m_kernel->program, passArguments, region, target);
    }

    // True only when this kernel has a processor routine and every input can be evaluated too.
    // evaluate() calls the routine without testing it, so it relies on this having been asked
    // first.
    bool evaluable(ProcessorEvaluation &evaluation) const override
    {
        if (!routine())
            return false;
        for (const Input &input : m_inputs) {
            if (!evaluation.evaluable(*input.image.node()))
                return false;
        }
        return true;
    }

    // A routine computes every pixel of its call, and the pixels outside the domain are cleared.
    bool writesEveryValue() const override { return true; }

    // Fills `out` with four floats per pixel, row after row without padding, width times height
    // times 4 in all. Gives false when an input cannot be read, before anything is written to
    // `out`.
    bool evaluate(ProcessorEvaluation &evaluation, const QRect &region, float *out) const override
    {
        const ProcessorRoutine work = routine();
        ProcessorKernelCall call;
        // Held while the routine reads them.
        std::vector<ProcessorEvaluation::Pixels> images;
        images.reserve(m_inputs.size());
        for (int index = 0; index < int(m_inputs.size()); ++index) {
            const Input &input = m_inputs[size_t(index)];
            const QRect needed = neededOf(index, region, [](const std::function<QRectF()> &ask) { return ask(); });
            // Read as the device's pass reads it: through the maps, clamps and repetitions above
            // the pixels beneath them, in one read.
            const std::optional<ProcessorEvaluation::Read> read =
                evaluation.read(ProcessorRead::of(input.image.node(), needed), samplerExtent(input), input.nearest);
            if (!read)
                return false;
            images.push_back(read->pixels);
            call.samplers.push_back(read->sampler);
        }
        // Samplers and values are numbered apart in the call: for (sampler, float, sampler, vec2)
        // the routine finds samplers 0 and 1 and values 0 and 1. Shorter values are padded with
        // zeros to four floats, and the sampler placeholders match no branch.
        for (const Kernel::Argument &argument : m_arguments) {
            if (const auto *number = std::get_if<double>(&argument))
                call.values.emplace_back(float(*number), 0.0f, 0.0f, 0.0f);
            else if (const auto *pair = std::get_if<QVector2D>(&argument))
                call.values.emplace_back(pair->x(), pair->y(), 0.0f, 0.0f);
            else if (const auto *triple = std::get_if<QVector3D>(&argument))
                call.values.emplace_back(triple->x(), triple->y(), triple->z(), 0.0f);
            else if (const auto *quadruple = std::get_if<QVector4D>(&argument))
                call.values.push_back(*quadruple);
            else if (const auto *colour = std::get_if<QColor>(&argument))
                call.values.push_back(colour::working(*colour));
        }
        // Outside the domain, by the pixel's centre, the pass draws nothing.
        const QRectF domain = passDomain();
        const auto inside = [](double centre, double low, double high) { return centre >= low && centre < high; };
        // Each band gets its own copy of the call with its rectangle and output moved down to its
        // first row, so bands write separate rows. In a region 100 wide, a band starting at row 16
        // writes from float 6400 on.
        RowBands::run(region.height(), [&](int first, int end) {
            ProcessorKernelCall band = call;
            band.rect = QRect(region.left(), region.top() + first, region.width(), end - first);
            band.out = out + qsizetype(first) * region.width() * 4;
            work(band);
            // Clearing follows the routine because the routine writes the band's every pixel. The
            // test is the one in the shader's main(): with a domain from 0.5 to 2.5 and a region
            // starting at 0, the centres 0.5 and 1.5 are kept and 2.5 is cleared.
            for (int row = first; row < end; ++row) {
                const bool down = inside(region.top() + row + 0.5, domain.top(), domain.bottom());
                float *pixel = out + qsizetype(row) * region.width() * 4;
                for (int column = 0; column < region.width(); ++column, pixel += 4) {
                    if (!down || !inside(region.left() + column + 0.5, domain.left(), domain.right()))
                        std::fill(pixel, pixel + 4, 0.0f);
                }
            }
        });
        return true;
    }

private:
    // Declared ahead because samplerExtent() names it in its signature before the definition
    // further down.
    struct Input;

    // The routine's processor version; none where it has none.
    ProcessorRoutine routine() const
    {
        // The processor version is looked up by text name and routine name together, so a kernel
        // compiled without a text name has none.
        return m_kernel->textName.isEmpty() ? nullptr : ProcessorKernels::find(m_kernel->textName, m_kernel->program->name);
    }

    // The pixels the sampler reads for the region: the region of interest, one pixel wider for
    // linear reads. `known` answers it, asking the callback where it does not know it already.
    QRect neededOf(int samplerIndex, const QRect &region,
                   const std::function<QRectF(const std::function<QRectF()> &ask)> &known) const
    {
        // Without a region-of-interest callback the kernel is taken to read each sampler at the
        // destination pixel. One that reads farther away must supply the callback, or the pixels
        // it wants are not among those prepared.
        const QRectF destination(region);
        QRectF needed = destination;
        if (m_options.regionOfInterest)
            needed = known([&] { return m_options.regionOfInterest(samplerIndex, destination); });
        return extent::integral(extent::outset(needed, 1, 1));
    }

    // What samplerExtent() answers: the input's extent, far beyond anything drawn where endless.
    static QRectF samplerExtent(const Input &input)
    {
        // Large finite numbers stand in for infinity: 1e30 still fits a float, and a shader
        // computing with the extent does not run into infinity minus infinity, which is not a
        // number.
        return extent::isInfinite(input.extent) ? QRectF(-1e30, -1e30, 2e30, 2e30) : input.extent;
    }

    // Where the pass draws: min x, min y, max x, max y; everywhere drawn without a domain.
    QRectF passDomain() const
    {
        // Finite bounds for the same reason as in samplerExtent(); a missing domain and an
        // infinite one are treated alike.
        if (m_options.domain && !extent::isInfinite(*m_options.domain))
            return *m_options.domain;
        return QRectF(QPointF(-1e30, -1e30), QPointF(1e30, 1e30));
    }

    // Shared with the Kernel, so the program lives on while an image still uses it, even after the
    // Kernel object has gone.
    std::shared_ptr<const Kernel::Data> m_kernel;
    // Sampler entries are empty placeholders after construction; the images are in m_inputs.
    QList<Kernel::Argument> m_arguments;
    Kernel::ApplyOptions m_options;
    struct Input {
        Image image;
        QRectF extent;   // what samplerExtent() reports
        bool nearest;
    };
    // In the order of the sampler arguments; render(), evaluate() and the region-of-interest
    // callback index it the same way.
    std::vector<Input> m_inputs;
};

// Types must match exactly, with no conversion from one vector size to another; a colour parameter
// alone takes two kinds, QColor or QVector4D.
bool argumentFits(const Kernel::Argument &argument, Kernel::Parameter::Type type)
{
    using Type = Kernel::Parameter::Type;
    switch (type) {
    case Type::Sampler:
        return std::holds_alternative<Sampler>(argument);
    case Type::Float:
        return std::holds_alternative<double>(argument);
    case Type::Vec2:
        return std::holds_alternative<QVector2D>(argument);
    case Type::Vec3:
        return std::holds_alternative<QVector3D>(argument);
    case Type::Vec4:
        return std::holds_alternative<QVector4D>(argument);
    case Type::Colour:
        return std::holds_alternative<QColor>(argument) || std::holds_alternative<QVector4D>(argument);
    }
    return false;
}

}  // namespace

std::vector<std::shared_ptr<const Kernel>> Kernel::compile(const QString &text, QString *message, const QString &textName)
{
    return compileRoutines(text, message, true, textName);
}

// Skips the compiler check, so no device is needed and a mistake in the GLSL itself does not show
// here; the errors that can be logged are those of reading the routine declarations.
std::vector<std::shared_ptr<const Kernel>> Kernel::compileShipped(const QString &text, const QString &textName)
{
    QString message;
    auto kernels = compileRoutines(text, &message, false, textName);
    if (kernels.empty())
        Log::error(QStringLiteral("the engine's own kernels cannot be read: ") + message);
    return kernels;
}

// All or nothing: the first routine that cannot be read or compiled makes the result empty,
// dropping those already built. The parsing of the whole text comes before any device is touched.
std::vector<std::shared_ptr<const Kernel>> Kernel::compileRoutines(const QString &text, QString *message, bool check,
                                                                  const QString &textName)
{
    // The caller may pass no message pointer; the empty list alone then tells of the failure.
    auto fail = [message](const QString &why) {
        if (message)
            *message = why;
        return std::vector<std::shared_ptr<const Kernel>>();
    };
    QString body = withoutComments(text);
    // Matches `kernel`, a return type, a name and everything up to the first closing bracket. The
    // comments are already blank by now, so a routine that is commented out is not found.
    static const QRegularExpression routinePattern(
        QStringLiteral(R"(\bkernel\s+(\w+)\s+(\w+)\s*\(([^)]*)\))"));
    std::vector<Routine> routines;
    QString translated;
    qsizetype copied = 0;
    auto matches = routinePattern.globalMatch(body);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.captured(1) != QStringLiteral("vec4"))
            return fail(QStringLiteral("kernel '%1' must return vec4").arg(match.captured(2)));
        Routine routine{match.captured(2), {}};
        QStringList declarations;
        const QString list = match.captured(3).trimmed();
        // An empty list has to be caught first: splitting an empty string gives one empty
        // declaration, which would be refused as unreadable.
        for (const QString &declaration : list.isEmpty() ? QStringList() : list.split(u',')) {
            const QStringList words = declaration.simplified().split(u' ');
            // Exactly a type and a name, after runs of spaces are collapsed; `const float x` has
            // three words and is refused.
            const auto type = words.size() == 2 ? parameterType(words[0]) : std::nullopt;
            if (!type)
                return fail(QStringLiteral("kernel '%1': cannot read the parameter '%2'")
                                .arg(routine.name, declaration.simplified()));
            routine.parameters.append({*type, words[1]});
            declarations << glslType(*type) + u' ' + words[1];
        }
        // Copies the text since the last declaration as it stands, then the rewritten declaration:
        // `kernel vec4 tint(sampler s, color c)` becomes `vec4 tint(Sampler s, vec4 c)`. The
        // routine's body follows with the next copy, or with the tail after the loop.
        translated += body.mid(copied, match.capturedStart() - copied);
        translated += QStringLiteral("vec4 %1(%2)").arg(routine.name, declarations.join(QStringLiteral(", ")));
        copied = match.capturedEnd();
        routines.push_back(std::move(routine));
    }
    translated += body.mid(copied);
    if (routines.empty())
        return fail(QStringLiteral("the text holds no kernel routine"));
    // Helpers may take samplers as well.
    static const QRegularExpression samplerWord(QStringLiteral(R"(\bsampler\b)"));
    // Whole words only, so `sampler2D` and `samplerCoord` keep their names.
    translated.replace(samplerWord, QStringLiteral("Sampler"));

    // A text whose every routine the processor draws is never compiled where the processor path
    // is in use: the device would be opened for the check alone.
    if (check && !textName.isEmpty() && ProcessorPath::inUse()
        && std::all_of(routines.begin(), routines.end(),
                       [&](const Routine &routine) { return ProcessorKernels::find(textName, routine.name) != nullptr; }))
        check = false;
    // Without a check the device is not even asked for, since asking may open it. With one, its
    // context must be current before checkFragment() runs below.
    gpu::Device *device = check ? gpu::Device::shared() : nullptr;
    if (check && (!device || !device->makeCurrent()))
        return fail(QStringLiteral("no OpenGL device: ") + gpu::Device::failureReason());
    std::vector<std::shared_ptr<const Kernel>> kernels;
    // Every routine gets a program of its own, made from the whole translated text, so routines
    // can share the text's helper functions.
    for (const Routine &routine : routines) {
        auto program = std::make_shared<KernelProgram>();
        program->id = nextProgramId++;
        program->name = routine.name;
        program->fragmentSource = fragmentSource(translated, routine);
        QString compilerMessage;
        // Compiled here for the message; each rendering thread builds its own copy when used.
        if (check && !gpu::ShaderProgram::checkFragment(program->fragmentSource, &compilerMessage))
            return fail(QStringLiteral("kernel '%1' does not compile:\n%2").arg(routine.name, compilerMessage));
        auto data = std::make_shared<Data>();
        data->parameters = routine.parameters;
        data->program = std::move(program);
        data->textName = textName;
        kernels.push_back(std::make_shared<const Kernel>(std::move(data)));
    }
    return kernels;
}

QString Kernel::name() const
{
    return m_data->program->name;
}

const QList<Kernel::Parameter> &Kernel::parameters() const
{
    return m_data->parameters;
}

// Checks the arguments against the declared parameters and wraps them in a node. A mismatch is
// logged and gives a null image instead of failing later in a pass. No pixel is computed here.
Image Kernel::apply(const QRectF &extent, const QList<Argument> &arguments, const ApplyOptions &options) const
{
    const QList<Parameter> &parameters = m_data->parameters;
    if (arguments.size() != parameters.size()) {
        Log::warning(QStringLiteral("kernel '%1' takes %2 arguments, not %3")
                         .arg(name())
                         .arg(parameters.size())
                         .arg(arguments.size()));
        return {};
    }
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        if (!argumentFits(arguments[index], parameters[index].type)) {
            Log::warning(QStringLiteral("kernel '%1': argument '%2' has the wrong type")
                             .arg(name(), parameters[index].name));
            return {};
        }
        // The right type is not enough for a sampler: one without an image would leave the node an
        // input it cannot render.
        const auto *sampler = std::get_if<Sampler>(&arguments[index]);
        if (sampler && sampler->image().isNull()) {
            Log::warning(QStringLiteral("kernel '%1': sampler '%2' has no image").arg(name(), parameters[index].name));
            return {};
        }
    }
    QRectF resultExtent = extent;
    // Nothing is drawn outside the domain, so the result reports no more than the overlap: an
    // extent from 0 to 100 with a domain from 50 to 150 gives 50 to 100.
    if (options.domain)
        resultExtent = extent::intersected(resultExtent, *options.domain);
    return Image(std::make_shared<KernelNode>(resultExtent, m_data, arguments, options));
}

}  // namespace platform::imaging
