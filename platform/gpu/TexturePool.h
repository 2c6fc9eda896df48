#pragma once

#include "platform/gpu/OpenGL.h"

#include <QtGlobal>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::gpu {

// A texture of the current thread's context.
struct Texture {
    GLuint id = 0;
    int width = 0;
    int height = 0;
    GLenum format = 0;
    GLenum layout = GL_RGBA;
};

// Reuses textures of one context by size and format, so that rendering tile after tile does not
// allocate. A texture handed out may be larger than asked (sizes are rounded up) and keeps
// unspecified contents: its user writes and reads the corner of the size it asked for.
// Idle textures beyond the byte budget are deleted.
//
// Which size a texture has follows from what was asked and, during a render, from what that
// render asked before, never from earlier work: the texture unit reads at coordinates divided by
// the texture's size, so a picture read from a larger texture comes out a rounding step apart,
// and a render would otherwise depend on what the thread drew before it.
class TexturePool {
public:
    TexturePool();
    ~TexturePool();
    TexturePool(const TexturePool &) = delete;
    TexturePool &operator=(const TexturePool &) = delete;

    // A texture from the pool, returned to it when the last copy of the pointer goes (on any
    // thread: one that is not the pool's leaves it for the pool to take back). The
    // layout names the order of the channels that will be uploaded (GL_RGBA or GL_BGRA). Data
    // in either order is uploaded as GL_RGBA, byte for byte: a blue-first texture swaps red
    // and blue back when it is read. The software rasteriser stores every texture red first
    // and would otherwise reorder each pixel of a blue-first upload.
    std::shared_ptr<Texture> acquire(int width, int height, GLenum format, GLenum layout = GL_RGBA);

    void setIdleBudget(qint64 bytes);
    qint64 idleBytes() const { return m_idleBytes; }
    // Deletes every idle texture, those given back on other threads included; nothing while a
    // render is under way.
    void releaseIdle();

    // While a render is under way (renders may nest), an idle texture of any larger size that
    // this render took and gave back is lent: the render was sized with its largest tiles, and the
    // smaller ones at its edges borrow their textures instead of making new ones. Nothing given
    // back is deleted until the outermost render ends: the next tile needs the same textures,
    // and every texture made anew is fresh memory the driver clears.
    void beginRender();
    void endRender();
    // Textures handed out and not yet given back, on any thread.
    int texturesInUse() const;
    // Textures made so far, and their bytes.
    qint64 texturesMade() const { return m_made; }
    qint64 bytesMade() const { return m_bytesMade; }

private:
    // Textures whose last pointer went on another thread, waiting for the pool's own.
    struct Returns {
        std::mutex mutex;
        bool poolAlive = true;
        std::thread::id poolThread;
        std::vector<Texture> textures;
        int inUse = 0;
    };

    struct Idle {
        Texture texture;
        // The render that took it and gave it back on this thread; 0 for none.
        quint64 render = 0;
    };

    void giveBack(Texture texture, quint64 render);
    void takeReturns();
    void trim();
    std::vector<Idle>::iterator smallestIdle(int width, int height, GLenum format, GLenum layout, bool lent);

    std::vector<Idle> m_idle;
    qint64 m_idleBytes = 0;
    qint64 m_idleBudget = 128ll << 20;
    int m_renders = 0;
    // Counts outermost renders; the current one while m_renders > 0.
    quint64 m_render = 0;
    qint64 m_made = 0;
    qint64 m_bytesMade = 0;
    std::shared_ptr<Returns> m_returns;
};

}  // namespace platform::gpu
