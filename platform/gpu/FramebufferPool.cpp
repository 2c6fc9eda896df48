/*
 * Framebuffers cycle between render passes and an idle list: binding takes one off the list, or
 * generates one when the list is empty, and release strips its texture and puts it back, so no
 * more are made than were out at once.
 */
#include "platform/gpu/FramebufferPool.h"

#include "platform/foundation/Log.h"

namespace platform::gpu {

FramebufferPool::~FramebufferPool()
{
    // Covers only the framebuffers given back; their context must be current here.
    if (!m_idle.empty())
        glDeleteFramebuffers(GLsizei(m_idle.size()), m_idle.data());
}

GLuint FramebufferPool::bindTarget(GLuint texture)
{
    GLuint framebuffer = 0;
    if (m_idle.empty()) {
        glGenFramebuffers(1, &framebuffer);
    } else {
        framebuffer = m_idle.back();
        m_idle.pop_back();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        platform::foundation::Log::warning(
            QStringLiteral("render target incomplete (status 0x%1)").arg(status, 0, 16));
        // Detaches the texture and leaves framebuffer 0 bound, so a caller that gets 0 has nothing
        // to release.
        release(framebuffer);
        return 0;
    }
    return framebuffer;
}

void FramebufferPool::release(GLuint framebuffer)
{
    // An idle framebuffer holds no texture: one left attached would keep the texture's storage
    // after the pool deleted it.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_idle.push_back(framebuffer);
}

}  // namespace platform::gpu
