#pragma once

#include "platform/gpu/OpenGL.h"

#include <vector>

namespace platform::gpu {

// Framebuffer objects of one context, reused: a render pass takes one, attaches its target
// texture, and gives it back.
class FramebufferPool {
public:
    FramebufferPool() = default;
    ~FramebufferPool();
    FramebufferPool(const FramebufferPool &) = delete;
    FramebufferPool &operator=(const FramebufferPool &) = delete;

    // A framebuffer bound to GL_FRAMEBUFFER with the texture as its colour attachment; 0 (with a
    // warning) when the combination is incomplete.
    GLuint bindTarget(GLuint texture);
    void release(GLuint framebuffer);

private:
    std::vector<GLuint> m_idle;
};

}  // namespace platform::gpu
