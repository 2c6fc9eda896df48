/*
 * Hands out GL textures and keeps the ones that come back for later requests of the same format
 * and layout. acquire searches the idle list before making a texture, and the deleter on its
 * pointer sends the texture back: directly on the pool's thread, through the locked Returns on
 * another. The idle list and the counters beside it have no lock, so they belong to the pool's
 * thread. While a render runs, giveBack leaves the trimming to the outermost endRender.
 */
#include "platform/gpu/TexturePool.h"

#include <algorithm>

namespace platform::gpu {

namespace {

qint64 bytesPerPixel(GLenum format)
{
    switch (format) {
    case GL_RGBA32F:
        return 16;
    case GL_RGBA16F:
    case GL_RGBA16:
        return 8;
    default:
        return 4;
    }
}

qint64 byteSize(const Texture &texture)
{
    return qint64(texture.width) * texture.height * bytesPerPixel(texture.format);
}

// Sizes are rounded up so that regions of slightly different sizes share textures; users
// draw into and read from the corner they asked for.
int roundedSide(int side)
{
    // Powers of two up to 512, then multiples of 256: 300 becomes 512 and 513 becomes 768. A side
    // of 0 becomes 1.
    if (side <= 512) {
        int rounded = 1;
        while (rounded < side)
            rounded *= 2;
        return rounded;
    }
    return (side + 255) / 256 * 256;
}

}  // namespace

TexturePool::TexturePool()
    : m_returns(std::make_shared<Returns>())
{
    m_returns->poolThread = std::this_thread::get_id();
}

TexturePool::~TexturePool()
{
    {
        // The lock settles the order with deleters on other threads: a texture queued before this
        // is picked up below, and a later deleter sees the flag and stays away from the pool.
        std::lock_guard lock(m_returns->mutex);
        m_returns->poolAlive = false;
    }
    takeReturns();
    for (const Idle &idle : m_idle)
        glDeleteTextures(1, &idle.texture.id);
}

std::vector<TexturePool::Idle>::iterator TexturePool::smallestIdle(int width, int height, GLenum format, GLenum layout,
                                                                    bool lent)
{
    const auto area = [](const Texture &texture) { return qint64(texture.width) * texture.height; };
    auto found = m_idle.end();
    for (auto idle = m_idle.begin(); idle != m_idle.end(); ++idle) {
        const Texture &texture = idle->texture;
        if (texture.format != format || texture.layout != layout)
            continue;
        // Lending accepts a larger texture, but just one that carries the current render's number;
        // otherwise both sides must match exactly.
        const bool fits = lent ? idle->render == m_render && texture.width >= width && texture.height >= height
                               : texture.width == width && texture.height == height;
        // The strict comparison keeps the oldest of several equal areas.
        if (fits && (found == m_idle.end() || area(texture) < area(found->texture)))
            found = idle;
    }
    return found;
}

std::shared_ptr<Texture> TexturePool::acquire(int width, int height, GLenum format, GLenum layout)
{
    // First, so that textures released on other threads can serve this request.
    takeReturns();
    width = roundedSide(width);
    height = roundedSide(height);
    // During a render, the smallest texture this render gave back that holds the size: regions
    // of a render differ in size from tile to tile, and every new texture is cleared by the
    // driver when it is made. Otherwise one of the size itself.
    auto found = m_renders > 0 ? smallestIdle(width, height, format, layout, true) : m_idle.end();
    if (found == m_idle.end())
        found = smallestIdle(width, height, format, layout, false);
    Texture texture;
    if (found != m_idle.end()) {
        // Copied before the erase, which ends the iterator's validity.
        texture = found->texture;
        m_idleBytes -= byteSize(texture);
        m_idle.erase(found);
    } else {
        texture = {0, width, height, format, layout};
        ++m_made;
        m_bytesMade += byteSize(texture);
        glGenTextures(1, &texture.id);
        glBindTexture(GL_TEXTURE_2D, texture.id);
        const bool floats = format == GL_RGBA16F || format == GL_RGBA32F;
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, GL_RGBA, floats ? GL_FLOAT : GL_UNSIGNED_BYTE,
                     nullptr);
        // The swizzle is state of the texture and stays with it when it is reused, which is why
        // smallestIdle matches the layout too.
        if (layout == GL_BGRA) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_BLUE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Lets the deleter tell whether the texture was taken in the render still running. During a
    // render m_render is at least 1, so 0 does not match it.
    const quint64 takenIn = m_renders > 0 ? m_render : 0;
    {
        std::lock_guard lock(m_returns->mutex);
        ++m_returns->inUse;
    }
    // The deleter shares ownership of Returns and so can lock it after the pool is gone. It
    // touches the pool itself only once poolAlive has been seen true on the pool's own thread.
    return std::shared_ptr<Texture>(new Texture(texture), [this, returns = m_returns, takenIn](Texture *given) {
        const std::unique_ptr<Texture> texture(given);
        std::unique_lock lock(returns->mutex);
        --returns->inUse;
        if (!returns->poolAlive)
            return;
        if (std::this_thread::get_id() != returns->poolThread) {
            returns->textures.push_back(*texture);
            return;
        }
        // giveBack may delete textures, which need not happen under the mutex.
        lock.unlock();
        giveBack(*texture, m_renders > 0 && takenIn == m_render ? m_render : 0);
    });
}

int TexturePool::texturesInUse() const
{
    std::lock_guard lock(m_returns->mutex);
    return m_returns->inUse;
}

void TexturePool::takeReturns()
{
    std::vector<Texture> returned;
    {
        std::lock_guard lock(m_returns->mutex);
        // The swap keeps the lock short and leaves the GL calls outside it.
        returned.swap(m_returns->textures);
    }
    // Given back at a moment of another thread's choosing: never lent.
    for (const Texture &texture : returned)
        giveBack(texture, 0);
}

void TexturePool::setIdleBudget(qint64 bytes)
{
    m_idleBudget = bytes;
    trim();
}

void TexturePool::beginRender()
{
    // A nested render keeps the outer one's number, so the two can borrow from each other. A new
    // outermost render gets a new number, and textures given back before it no longer count as
    // lent.
    if (m_renders++ == 0)
        ++m_render;
}

void TexturePool::releaseIdle()
{
    if (m_renders > 0)
        return;
    takeReturns();
    const qint64 budget = m_idleBudget;
    // With a budget of 0 trim empties the list; the caller's budget is then put back.
    m_idleBudget = 0;
    trim();
    m_idleBudget = budget;
}

void TexturePool::endRender()
{
    // The count drops first, so that giveBack trims again. The trim below also covers what came
    // back on this thread during the render. Each beginRender needs one endRender.
    if (--m_renders == 0) {
        takeReturns();
        trim();
    }
}

void TexturePool::giveBack(Texture texture, quint64 render)
{
    // Appending keeps the list in order of return, which trim relies on to find the oldest at the
    // front.
    m_idle.push_back({texture, render});
    m_idleBytes += byteSize(texture);
    if (m_renders == 0)
        trim();
}

void TexturePool::trim()
{
    // The oldest idle textures go first.
    while (m_idleBytes > m_idleBudget && !m_idle.empty()) {
        m_idleBytes -= byteSize(m_idle.front().texture);
        glDeleteTextures(1, &m_idle.front().texture.id);
        m_idle.erase(m_idle.begin());
    }
}

}  // namespace platform::gpu
