#include "platform/imaging/Renderer.h"

#include "platform/foundation/Log.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/FramebufferPool.h"
#include "platform/gpu/ShaderProgram.h"
#include "platform/imaging/BuiltinKernels.h"
#include "platform/imaging/Extent.h"
#include "platform/imaging/HalfFloats.h"
#include "platform/imaging/ImageNode.h"
#include "platform/imaging/JpegBandStream.h"
#include "platform/imaging/KernelProgram.h"
#include "platform/imaging/ProcessorEvaluation.h"
#include "platform/imaging/ProcessorPath.h"
#include "platform/imaging/ProcessorScene.h"
#include "platform/imaging/RowBands.h"

#include <cmath>
#include <mutex>

using platform::foundation::Log;

namespace platform::imaging {

namespace {

constexpr float farAway = 1e30f;
// The domain of a pass that draws everywhere it is asked to.
const QVector4D everywhere(-farAway, -farAway, farAway, farAway);

// GL objects every pass of one context shares.
struct PassState {
    GLuint vertexArray = 0;
    GLuint quad = 0;
    GLuint linear = 0;
    GLuint nearest = 0;
    std::unordered_map<quint64, std::unique_ptr<gpu::ShaderProgram>> programs;

    PassState()
    {
        const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(1, &quad);
        glBindBuffer(GL_ARRAY_BUFFER, quad);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
        glGenSamplers(1, &linear);
        glGenSamplers(1, &nearest);
        for (GLuint sampler : {linear, nearest}) {
            const GLint filter = sampler == linear ? GL_LINEAR : GL_NEAREST;
            glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
            glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
    }
    ~PassState()
    {
        programs.clear();
        glDeleteSamplers(1, &linear);
        glDeleteSamplers(1, &nearest);
        glDeleteBuffers(1, &quad);
        glDeleteVertexArrays(1, &vertexArray);
    }

    gpu::ShaderProgram *program(const KernelProgram &kernel)
    {
        auto found = programs.find(kernel.id);
        if (found != programs.end())
            return found->second.get();
        QString message;
        auto made = gpu::ShaderProgram::compile(kernelVertexSource, kernel.fragmentSource, &message);
        if (!made)
            Log::warning(QStringLiteral("kernel '%1' does not compile: %2").arg(kernel.name, message));
        return programs.emplace(kernel.id, std::move(made)).first->second.get();
    }
};

void setMatrix(GLint location, const QTransform &t)
{
    const float values[] = {float(t.m11()), float(t.m12()), float(t.m13()), float(t.m21()), float(t.m22()),
                            float(t.m23()), float(t.dx()),  float(t.dy()),  float(t.m33())};
    glUniformMatrix3fv(location, 1, GL_FALSE, values);
}

gpu::Device &device()
{
    return *gpu::Device::shared();
}

// A recipe of flat pictures and plain compositing, as a scene the processor draws straight from
// the pictures into a bitmap: no pass, upload or read-back, and no device.
std::optional<ProcessorScene> processorScene(const ImageNode &node)
{
    return ProcessorPath::inUse() ? ProcessorScene::of(node) : std::nullopt;
}

void bindSampler(gpu::ShaderProgram &program, PassState &state, const QByteArray &name, GLuint unit,
                 const Renderer::SamplerArgument &sampler)
{
    const Source &source = sampler.source;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, source.texture->id);
    glBindSampler(unit, sampler.nearest ? state.nearest : state.linear);
    glUniform1i(program.uniformLocation(name + ".texture"), GLint(unit));
    setMatrix(program.uniformLocation(name + ".toTexel"), source.toTexel);
    glUniform4f(program.uniformLocation(name + ".clip"), float(source.clip.left()), float(source.clip.top()),
                float(source.clip.right()), float(source.clip.bottom()));
    glUniform1i(program.uniformLocation(name + ".wrap"), int(source.wrap));
    glUniform1i(program.uniformLocation(name + ".filtered"), sampler.nearest ? 0 : 1);
    glUniform1i(program.uniformLocation(name + ".decode"), source.encoded ? 1 : 0);
    glUniform2f(program.uniformLocation(name + ".texelScale"), 1.0f / float(source.texture->width),
                1.0f / float(source.texture->height));
    const QRectF crop = source.crop.value_or(QRectF(-farAway, -farAway, 2 * farAway, 2 * farAway));
    glUniform4f(program.uniformLocation(name + ".crop"), float(crop.left()), float(crop.top()),
                float(crop.right()), float(crop.bottom()));
    const QVector4D &extent = sampler.extent;
    glUniform4f(program.uniformLocation(name + ".extent"), extent.x(), extent.y(), extent.z(), extent.w());
}

// How a bitmap's pixels are stored in a texture.
struct TexelLayout {
    GLenum storage = GL_RGBA16F;
    GLenum layout = GL_RGBA;
    GLenum type = GL_FLOAT;
    bool encoded = false;
};

TexelLayout texelLayout(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
        // Opaque: the texture unit decodes sRGB, and premultiplying by one changes nothing.
        return {GL_SRGB8_ALPHA8, GL_BGRA, GL_UNSIGNED_BYTE, false};
    case QImage::Format_ARGB32_Premultiplied:
        return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, true};
    default:   // RGBA32FPx4_Premultiplied, working-space values
        return {};
    }
}

// The bitmap's pixels written into the texture from its row `row` down.
void writeRows(const gpu::Texture &texture, const QImage &bitmap, const QRect &pixels, int row)
{
    const int bytesPerPixel = bitmap.depth() / 8;
    glBindTexture(GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(bitmap.bytesPerLine() / bytesPerPixel));
    // Byte for byte: the pool's blue-first textures swap the channels back when read.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, pixels.width(), pixels.height(), GL_RGBA,
                    texelLayout(bitmap.format()).type,
                    bitmap.constScanLine(pixels.top()) + qsizetype(pixels.left()) * bytesPerPixel);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// The texture holding the pixels of a bitmap `height` rows high.
Source textureSource(std::shared_ptr<gpu::Texture> texture, const QRect &pixels, int height, bool encoded)
{
    Source source;
    source.texture = std::move(texture);
    // Texel rows run down the bitmap; working-space y runs up.
    source.toTexel = QTransform(1, 0, 0, -1, -pixels.left(), height - pixels.top());
    source.clip = QRectF(0, 0, pixels.width(), pixels.height());
    source.encoded = encoded;
    return source;
}

// Bitmaps up to this many pixels are kept whole for a render's life once read.
constexpr qint64 keptArea = 4 << 20;

// The layers' program for a pass of the count given: each layer read only within its area
// and put over those below it. The pass blends the result over the target.
const KernelProgram &layersProgram(int count)
{
    static std::mutex guard;
    static std::unordered_map<int, std::shared_ptr<const Kernel>> made;
    std::lock_guard lock(guard);
    std::shared_ptr<const Kernel> &kernel = made[count];
    if (!kernel) {
        QString parameters, steps;
        for (int index = 0; index < count; ++index) {
            parameters += QStringLiteral("%1sampler layer%2, vec4 area%2").arg(index ? QStringLiteral(", ") : QString()).arg(index);
            steps += QStringLiteral("    result = layerOver(layer%1, area%1, p, result);\n").arg(index);
        }
        const QString text = QStringLiteral("vec4 layerOver(sampler layer, vec4 area, vec2 p, vec4 below)\n"
                                            "{\n"
                                            "    if (any(lessThan(p, area.xy)) || any(greaterThanEqual(p, area.zw)))\n"
                                            "        return below;\n"
                                            "    vec4 c = sample(layer, p);\n"
                                            "    return c + below * (1.0 - c.a);\n"
                                            "}\n"
                                            "kernel vec4 layersOver(%1)\n"
                                            "{\n"
                                            "    vec2 p = destCoord();\n"
                                            "    vec4 result = vec4(0.0);\n"
                                            "%2"
                                            "    return result;\n"
                                            "}\n")
                                 .arg(parameters, steps);
        kernel = Kernel::compileShipped(text).at(0);
    }
    return *kernel->data().program;
}

}  // namespace

bool Source::isAxisAligned() const
{
    return toTexel.m12() == 0 && toTexel.m21() == 0 && toTexel.m11() != 0 && toTexel.m22() != 0
        && toTexel.type() <= QTransform::TxScale;
}

Renderer::Renderer() = default;

Renderer::~Renderer() = default;

const Renderer::Limits &Renderer::limits() const
{
    if (!m_limits) {
        // Moved in: clang 14 takes a nested struct with member initialisers for one it cannot make
        // without arguments.
        Limits &read = m_limits.emplace(Limits{});
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &read.maximumTextureSize);
        GLint units = 1;
        glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
        read.layersPerPass = std::clamp(int(units), 1, 32);
    }
    return *m_limits;
}

Source Renderer::render(const std::shared_ptr<const ImageNode> &node, const QRect &asked)
{
    QRect region = asked;
    const QRectF extent = node->extent();
    if (extent::isEmpty(extent))
        return transparent();
    if (!extent::isInfinite(extent))
        region = region.intersected(extent::integral(extent));
    if (region.isEmpty())
        return transparent();
    if (region.width() > maximumTextureSize() || region.height() > maximumTextureSize()) {
        Log::warning(QStringLiteral("image region %1 x %2 exceeds the device's texture size; cut to %3")
                         .arg(region.width())
                         .arg(region.height())
                         .arg(maximumTextureSize()));
        const QPoint centre = region.center();
        const int width = std::min(region.width(), maximumTextureSize());
        const int height = std::min(region.height(), maximumTextureSize());
        region = QRect(centre.x() - width / 2, centre.y() - height / 2, width, height);
    }
    // Held by more than one image: other parts of the recipe may ask for it again.
    if (node.use_count() <= 1)
        return node->render(*this, region);
    std::vector<Made> &made = m_made[node.get()];
    for (const Made &earlier : made) {
        if (earlier.region.contains(region))
            return earlier.source;
    }
    // A small shared image is made whole at once, so that every later request finds it; not
    // one as long as a panorama, which no texture holds whole.
    constexpr qint64 smallArea = 4 << 20;
    const QRect whole = extent::integral(extent);
    if (!extent::isInfinite(extent) && qint64(whole.width()) * whole.height() <= smallArea
        && std::max(whole.width(), whole.height()) <= maximumTextureSize())
        region = whole;
    Source source = node->render(*this, region);
    made.push_back({region, source});
    return source;
}

Source Renderer::transparent()
{
    return constant(QVector4D());
}

Source Renderer::constant(const QVector4D &premultiplied)
{
    Source source;
    source.texture = device().texturePool().acquire(1, 1, GL_RGBA16F);
    glBindTexture(GL_TEXTURE_2D, source.texture->id);
    const float pixel[] = {premultiplied.x(), premultiplied.y(), premultiplied.z(), premultiplied.w()};
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, GL_FLOAT, pixel);
    // Every point reads the one texel.
    source.toTexel = QTransform(0, 0, 0, 0, 0.5, 0.5);
    source.clip = QRectF(0, 0, 1, 1);
    source.wrap = Source::Wrap::Clamp;
    return source;
}

Source Renderer::upload(const QImage &bitmap, const QRect &pixels)
{
    const TexelLayout texels = texelLayout(bitmap.format());
    auto texture = device().texturePool().acquire(pixels.width(), pixels.height(), texels.storage, texels.layout);
    writeRows(*texture, bitmap, pixels, 0);
    return textureSource(std::move(texture), pixels, bitmap.height(), texels.encoded);
}

Source Renderer::upload(JpegBandStream &bands)
{
    const QSize size = bands.size();
    if (size.isEmpty())
        return {};
    if (size.width() > maximumTextureSize() || size.height() > maximumTextureSize()) {
        Log::warning(QStringLiteral("a decoded image of %1 x %2 exceeds the device's texture size")
                         .arg(size.width())
                         .arg(size.height()));
        return {};
    }
    const TexelLayout texels = texelLayout(QImage::Format_RGB32);
    auto texture = device().texturePool().acquire(size.width(), size.height(), texels.storage, texels.layout);
    if (!texture)
        return {};
    while (const auto band = bands.next())
        writeRows(*texture, band->rows, band->rows.rect(), band->top);
    if (bands.failed())
        return {};
    return textureSource(std::move(texture), QRect(QPoint(), size), size.height(), texels.encoded);
}

Source Renderer::jpegSource(const QString &path, const QRect &pixels)
{
    auto kept = m_kept.find(path);
    if (kept == m_kept.end()) {
        // Streamed even while the render is sized: it is made once either way. Kept whatever
        // the budget says, since the file has no other way in; a failure is kept too, so that
        // later tiles fail at once instead of decoding the file again.
        JpegBandStream bands(path);
        ++m_uploads;
        const Source whole = upload(bands);
        if (whole.texture)
            m_keptBytes += qint64(bands.size().width()) * bands.size().height() * 4;
        kept = m_kept.emplace(path, Kept{{}, whole}).first;
    }
    return keptPart(kept->second.source, pixels);
}

Source Renderer::keptPart(Source whole, const QRect &pixels)
{
    // Reads as an upload of the pixels alone would: transparent beyond them.
    if (!whole.texture)
        return {};
    whole.clip = QRectF(pixels);
    return whole;
}

Source Renderer::bitmapSource(const QImage &bitmap, const QRect &pixels)
{
    const auto limited = [&pixels](const Source &whole) { return keptPart(whole, pixels); };
    auto kept = m_kept.find(bitmap.cacheKey());
    if (kept != m_kept.end())
        return limited(kept->second.source);
    const qint64 bytes = qint64(bitmap.width()) * bitmap.height() * (bitmap.depth() / 8);
    if (qint64(bitmap.width()) * bitmap.height() <= keptArea && m_keptBytes + bytes <= m_keptBudget
        && bitmap.width() <= maximumTextureSize() && bitmap.height() <= maximumTextureSize()) {
        // Uploaded even while the render is sized: it is made once either way.
        ++m_uploads;
        const Source whole = upload(bitmap, bitmap.rect());
        m_kept.emplace(bitmap.cacheKey(), Kept{bitmap, whole});
        m_keptBytes += bytes;
        return limited(whole);
    }
    if (m_planning) {
        const TexelLayout format = texelLayout(bitmap.format());
        return placeholder(QRect(QPoint(), pixels.size()), format.storage, format.layout);
    }
    ++m_uploads;
    return upload(bitmap, pixels);
}

Source Renderer::materialise(const Source &source, const QRect &rect, GLenum format)
{
    const int passes = m_passes;
    Source copy = runPass(*builtinKernel("copy").data().program, {SamplerArgument{source, false, {}}}, rect,
                          Target{format, false, everywhere});
    m_copies += m_passes - passes;
    return copy;
}

QRectF Renderer::regionOfInterest(const void *node, int sampler, const QRect &region,
                                  const std::function<QRectF()> &ask)
{
    const auto key = std::make_tuple(node, sampler, region.x(), region.y(), region.width(), region.height());
    auto found = m_regionsOfInterest.find(key);
    if (found == m_regionsOfInterest.end())
        found = m_regionsOfInterest.emplace(key, ask()).first;
    return found->second;
}

bool Renderer::isEightBit(const Source &source)
{
    return source.texture && (source.texture->format == GL_SRGB8_ALPHA8 || source.texture->format == GL_RGBA8);
}

bool Renderer::isEightBitBitmap(const Source &source)
{
    // Uploads are the only blue-first textures.
    return isEightBit(source) && source.texture->layout == GL_BGRA;
}

Source Renderer::placeholder(const QRect &rect, GLenum format, GLenum layout)
{
    Source source;
    source.texture = device().texturePool().acquire(rect.width(), rect.height(), format, layout);
    source.toTexel = QTransform::fromTranslate(-rect.x(), -rect.y());
    source.clip = QRectF(0, 0, rect.width(), rect.height());
    return source;
}

Source Renderer::runPass(const KernelProgram &program, const std::vector<PassArgument> &arguments, const QRect &rect)
{
    return runPass(program, arguments, rect, Target{GL_RGBA16F, false, everywhere});
}

Source Renderer::runPass(const KernelProgram &kernel, const std::vector<PassArgument> &arguments, const QRect &rect,
                         const Target &target)
{
    if (!device().contextLocal<PassState>().program(kernel) || rect.isEmpty())
        return {};
    // An input that failed to render fails the pass, and so the render that asked for it.
    for (const PassArgument &argument : arguments) {
        if (const auto *sampler = std::get_if<SamplerArgument>(&argument); sampler && !sampler->source.texture)
            return {};
    }
    Source source = placeholder(rect, target.format);
    if (target.rowsFromTop)
        source.toTexel = QTransform(1, 0, 0, -1, -rect.x(), rect.y() + rect.height());
    if (!m_planning && !draw(kernel, arguments, *source.texture, rect, rect, target, false))
        return {};
    return source;
}

bool Renderer::draw(const KernelProgram &kernel, const std::vector<PassArgument> &arguments, const gpu::Texture &texture,
                    const QRect &rect, const QRect &viewport, const Target &target, bool blend)
{
    gpu::Device &gpu = device();
    PassState &state = gpu.contextLocal<PassState>();
    gpu::ShaderProgram *program = state.program(kernel);
    const GLuint framebuffer = program ? gpu.framebufferPool().bindTarget(texture.id) : 0;
    if (!framebuffer)
        return false;
    glViewport(viewport.x() - rect.x(), viewport.y() - rect.y(), viewport.width(), viewport.height());
    if (blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    // 8-bit targets are sRGB textures: passes write and blend linear light into them. Only
    // then is it switched on, since each change costs the driver a new pipeline state.
    const bool srgb = texture.format == GL_SRGB8_ALPHA8;
    if (srgb)
        glEnable(GL_FRAMEBUFFER_SRGB);
    glUseProgram(program->id());
    // gl_FragCoord counts from the target's corner, not the viewport's.
    glUniform2f(program->uniformLocation("qv_origin"), float(rect.x()), float(rect.y()));
    glUniform1f(program->uniformLocation("qv_flipHeight"), target.rowsFromTop ? float(rect.height()) : 0.0f);
    const QVector4D &domain = target.domain;
    glUniform4f(program->uniformLocation("qv_domain"), domain.x(), domain.y(), domain.z(), domain.w());

    GLuint unit = 0;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const QByteArray name = "qv_a" + QByteArray::number(qulonglong(index));
        const PassArgument &argument = arguments[index];
        if (const auto *sampler = std::get_if<SamplerArgument>(&argument)) {
            bindSampler(*program, state, name, unit, *sampler);
            ++unit;
        } else if (const auto *number = std::get_if<float>(&argument)) {
            glUniform1f(program->uniformLocation(name), *number);
        } else if (const auto *pair = std::get_if<QVector2D>(&argument)) {
            glUniform2f(program->uniformLocation(name), pair->x(), pair->y());
        } else if (const auto *triple = std::get_if<QVector3D>(&argument)) {
            glUniform3f(program->uniformLocation(name), triple->x(), triple->y(), triple->z());
        } else if (const auto *quadruple = std::get_if<QVector4D>(&argument)) {
            glUniform4f(program->uniformLocation(name), quadruple->x(), quadruple->y(), quadruple->z(), quadruple->w());
        }
    }
    glBindVertexArray(state.vertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    ++m_passes;
    for (GLuint used = 0; used < unit; ++used)
        glBindSampler(used, 0);
    glActiveTexture(GL_TEXTURE0);
    if (srgb)
        glDisable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_BLEND);
    gpu.framebufferPool().release(framebuffer);
    return true;
}

bool Renderer::isPlainOutput(const Source &source, const QRect &rect, GLenum format)
{
    return source.texture && source.texture->format == format && !source.crop && !source.encoded
        && source.wrap == Source::Wrap::Transparent && source.clip == QRectF(0, 0, rect.width(), rect.height())
        && source.toTexel == QTransform::fromTranslate(-rect.x(), -rect.y());
}

Source Renderer::writable(Source source, const QRect &rect, GLenum format)
{
    const bool plain = source.texture.use_count() == 1 && isPlainOutput(source, rect, format);
    return plain ? source : materialise(source, rect, format);
}

Source Renderer::processed(const Source &input, const QRect &from, const QRect &rect, const ProcessorWork &work)
{
    return processedInBands(input, from, rect, from.height(),
                            [&](const RowReader &read, float *made, std::vector<float> &scratch) {
                                if (float *pixels = read(0, from.height()))
                                    work(pixels, made, scratch);
                            });
}

Source Renderer::processedInBands(const Source &input, const QRect &from, const QRect &rect, int bandRows,
                                  const BandedWork &work)
{
    if (!input.texture || from.isEmpty() || rect.isEmpty())
        return {};
    // An input that is not a plain texture of `from` already is copied into one a band at a time,
    // so that no copy of all of it is made.
    const bool plain = isPlainOutput(input, from, GL_RGBA16F);
    const int bandHeight = std::clamp(bandRows, 1, from.height());
    const auto band = [&](int first, int count) {
        return QRect(from.left(), from.top() + first, from.width(), std::max(count, bandHeight));
    };
    if (m_planning) {
        if (!plain)
            materialise(input, band(0, bandHeight));
        return placeholder(rect, GL_RGBA16F);
    }
    gpu::Device &gpu = device();
    // Half floats cross as the device stores them, and are widened and narrowed on every core.
    const auto converted = [](int rows, std::ptrdiff_t rowValues, const auto &convert) {
        RowBands::run(rows, [&](int first, int end) { convert(first * rowValues, (end - first) * rowValues); });
    };
    const std::ptrdiff_t fromRow = std::ptrdiff_t(from.width()) * 4, rectRow = std::ptrdiff_t(rect.width()) * 4;
    // The buffers are kept from tile to tile: fresh pages cost more to fault in than the work takes.
    bool readAll = true;
    const RowReader read = [&](int first, int count) -> float * {
        const size_t values = size_t(fromRow) * size_t(std::max(count, 0));
        quint16 *halves = m_processorHalves.atLeast<quint16>(values);
        float *pixels = m_processorInput.atLeast<float>(values);
        const Source rows = plain ? input : materialise(input, band(first, count));
        const GLuint framebuffer = rows.texture ? gpu.framebufferPool().bindTarget(rows.texture->id) : 0;
        if (!halves || !pixels || !framebuffer || first < 0 || count <= 0 || first + count > from.height()) {
            if (framebuffer)
                gpu.framebufferPool().release(framebuffer);
            readAll = false;
            return nullptr;
        }
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, plain ? first : 0, from.width(), count, GL_RGBA, GL_HALF_FLOAT, halves);
        gpu.framebufferPool().release(framebuffer);
        converted(count, fromRow,
                  [&](std::ptrdiff_t at, std::ptrdiff_t length) { HalfFloats::widen(halves + at, pixels + at, length); });
        return pixels;
    };
    Source output = placeholder(rect, GL_RGBA16F);
    float *made = m_processorOutput.atLeast<float>(size_t(rectRow) * size_t(rect.height()));
    if (made)
        work(read, made, m_processorScratch);
    quint16 *halves = m_processorHalves.atLeast<quint16>(size_t(rectRow) * size_t(rect.height()));
    if (!made || !readAll || !halves) {
        Log::warning(QStringLiteral("the processor could not read or hold its pixels"));
        return {};
    }
    converted(rect.height(), rectRow,
              [&](std::ptrdiff_t at, std::ptrdiff_t count) { HalfFloats::narrow(made + at, halves + at, count); });
    glBindTexture(GL_TEXTURE_2D, output.texture->id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rect.width(), rect.height(), GL_RGBA, GL_HALF_FLOAT, halves);
    return output;
}

void Renderer::drawOver(const Source &target, const QRect &rect, const Source &top, const QRect &area)
{
    drawOver(target, rect, {Layer{top, area}});
}

std::vector<Renderer::Layer> Renderer::passLayers(const QRect &rect, const std::vector<Layer> &layers,
                                                  std::vector<size_t> *passEnds) const
{
    std::vector<Layer> drawn;
    for (const Layer &layer : layers) {
        const QRect inside = layer.area.intersected(rect);
        if (!inside.isEmpty() && layer.source.texture)
            drawn.push_back({layer.source, inside});
    }
    const auto pixels = [](const QRect &area) { return qint64(area.width()) * area.height(); };
    for (size_t first = 0; first < drawn.size();) {
        // Software rasterisers run every layer's code at every pixel of a pass (what lies
        // outside a layer's area is masked, not skipped), which costs more than a pass of its
        // own unless the layers cover nearly all of the pass: a layer joins only while they do.
        QRect bounds = drawn[first].area;
        qint64 covered = pixels(bounds);
        size_t end = first + 1;
        for (; end < drawn.size() && end - first < size_t(layersPerPass()); ++end) {
            const QRect grown = bounds | drawn[end].area;
            if (pixels(grown) * qint64(end - first + 1) * 4 > 5 * (covered + pixels(drawn[end].area)))
                break;
            bounds = grown;
            covered += pixels(drawn[end].area);
        }
        passEnds->push_back(end);
        first = end;
    }
    return drawn;
}

int Renderer::passesOver(const QRect &rect, const std::vector<Layer> &layers) const
{
    std::vector<size_t> passEnds;
    passLayers(rect, layers, &passEnds);
    return int(passEnds.size());
}

void Renderer::drawOver(const Source &target, const QRect &rect, const std::vector<Layer> &layers)
{
    drawPasses(target, rect, layers, false);
}

Source Renderer::drawnOver(Source below, const QRect &rect, const std::vector<Layer> &layers, GLenum format)
{
    const bool inPlace = below.texture.use_count() == 1 && isPlainOutput(below, rect, format);
    if (inPlace || format != GL_RGBA16F || !below.texture) {
        Source target = writable(std::move(below), rect, format);
        drawOver(target, rect, layers);
        return target;
    }
    // The source below covers the whole rectangle, and so the first pass.
    std::vector<Layer> all{Layer{std::move(below), rect}};
    all.insert(all.end(), layers.begin(), layers.end());
    Source target = placeholder(rect, format);
    drawPasses(target, rect, all, true);
    return target;
}

void Renderer::drawPasses(const Source &target, const QRect &rect, const std::vector<Layer> &layers, bool firstReplaces)
{
    if (m_planning || !target.texture)
        return;
    std::vector<size_t> passEnds;
    const std::vector<Layer> drawn = passLayers(rect, layers, &passEnds);
    size_t first = 0;
    for (size_t end : passEnds) {
        std::vector<PassArgument> arguments;
        QRect bounds;
        for (size_t index = first; index < end; ++index) {
            const QRect &area = drawn[index].area;
            bounds |= area;
            arguments.emplace_back(SamplerArgument{drawn[index].source, false, {}});
            arguments.emplace_back(QVector4D(float(area.left()), float(area.top()), float(area.left() + area.width()),
                                             float(area.top() + area.height())));
        }
        draw(layersProgram(int(end - first)), arguments, *target.texture, rect, bounds, Target{0, false, everywhere},
             !(firstReplaces && first == 0));
        first = end;
    }
}

bool Renderer::drawsWithoutDevice(const ImageNode &node, QImage::Format format)
{
    const std::optional<ProcessorScene> scene = processorScene(node);
    if (scene && scene->renders(format))
        return true;
    return ProcessorPath::inUse() && ProcessorEvaluation::renders(format) && ProcessorEvaluation().evaluable(node);
}

bool Renderer::renderInto(const std::shared_ptr<const ImageNode> &node, const QRect &rect, QImage &bitmap)
{
    // A recipe of flat pictures and plain compositing is drawn on the processor straight from
    // the pictures into the bitmap: no pass, upload or read-back.
    if (m_sceneNode.lock() != node) {
        std::optional<ProcessorScene> scene = processorScene(*node);
        m_scene = scene ? std::make_shared<const ProcessorScene>(std::move(*scene)) : nullptr;
        m_sceneNode = node;
        // Otherwise, where every node has a processor version, the whole recipe is worked out
        // on the processor: never a pass at a time, which would cross to it and back each time.
        m_evaluation = ProcessorPath::inUse() ? std::make_unique<ProcessorEvaluation>() : nullptr;
        if (m_evaluation && !m_evaluation->evaluable(*node))
            m_evaluation = nullptr;
    }
    if (m_scene && m_scene->renders(bitmap.format()))
        return m_scene->renderInto(rect, bitmap);
    if (m_evaluation && ProcessorEvaluation::renders(bitmap.format()))
        return m_evaluation->renderInto(node, rect, bitmap);
    // The render is sized first: every tile is walked without drawing, so that the pool makes
    // the textures the render needs before the first pass, and the smaller tiles at the edges
    // borrow the larger ones.
    gpu::TexturePool &pool = device().texturePool();
    pool.beginRender();
    m_planning = true;
    renderTiles(node, rect, bitmap);
    m_planning = false;
    const qint64 madeBefore = pool.texturesMade();
    const bool complete = renderTiles(node, rect, bitmap);
    m_texturesMadeWhileDrawing += int(pool.texturesMade() - madeBefore);
    pool.endRender();
    m_regionsOfInterest.clear();
    return complete;
}

bool Renderer::renderTiles(const std::shared_ptr<const ImageNode> &node, const QRect &rect, QImage &bitmap)
{
    const bool floats = bitmap.format() == QImage::Format_RGBA32FPx4_Premultiplied;
    const KernelProgram &finish = *builtinKernel(floats ? "copy" : "encodeSrgb").data().program;
    // ARGB32 holds blue, green, red, alpha in memory: the finishing pass writes the channels in
    // the bitmap's order, so that reading back is a plain copy.
    std::vector<PassArgument> arguments{SamplerArgument{{}, false, {}}};
    if (!floats)
        arguments.emplace_back(bitmap.format() == QImage::Format_ARGB32_Premultiplied ? 1.0f : 0.0f);
    const Target target{floats ? GLenum(GL_RGBA32F) : GLenum(GL_RGBA8), true, everywhere};
    const int bytesPerPixel = bitmap.depth() / 8;
    gpu::Device &gpu = device();
    bool complete = true;
    for (int y = rect.top(); y < rect.top() + rect.height(); y += tileSide) {
        for (int x = rect.left(); x < rect.left() + rect.width(); x += tileSide) {
            const QRect tile(x, y, std::min(tileSide, rect.left() + rect.width() - x),
                             std::min(tileSide, rect.top() + rect.height() - y));
            m_made.clear();
            Source source = render(node, tile);
            Source finished;
            if (source.texture) {
                std::get<SamplerArgument>(arguments[0]).source = std::move(source);
                finished = runPass(finish, arguments, tile, target);
                std::get<SamplerArgument>(arguments[0]).source = {};
            }
            if (!finished.texture) {
                complete = false;
                continue;
            }
            if (m_planning)
                continue;
            const GLuint framebuffer = gpu.framebufferPool().bindTarget(finished.texture->id);
            if (!framebuffer) {
                complete = false;
                continue;
            }
            // The tile's top row goes to the bitmap row of the same height.
            const int row = (rect.top() + rect.height()) - (tile.top() + tile.height());
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glPixelStorei(GL_PACK_ROW_LENGTH, GLint(bitmap.bytesPerLine() / bytesPerPixel));
            glReadPixels(0, 0, tile.width(), tile.height(), GL_RGBA, floats ? GL_FLOAT : GL_UNSIGNED_BYTE,
                         bitmap.scanLine(row) + qsizetype(tile.left() - rect.left()) * bytesPerPixel);
            glPixelStorei(GL_PACK_ROW_LENGTH, 0);
            gpu.framebufferPool().release(framebuffer);
        }
    }
    m_made.clear();
    return complete;
}

}  // namespace platform::imaging
