#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <typeindex>

namespace platform::gpu {

class TexturePool;
class FramebufferPool;

// The process's OpenGL device: desktop OpenGL (compatibility profile) on EGL's surfaceless
// platform, Mesa's software rasteriser where there is no GPU. Every thread that renders gets its
// own context, all in one share group, made current on that thread on first use and destroyed
// when the thread ends; so any thread may render at any time without locks of ours.
class Device {
public:
    // The device, made on first use; null when no device can be made (see failureReason()).
    static Device *shared();
    // Why shared() answers null; empty while the device works.
    static QString failureReason();
    // Sets what the driver reads from the environment as the device opens, so that the device
    // may open later on any thread without writing the environment while others read it. Call
    // it early on the main thread, before other threads run.
    static void prepareOpening();
    // Starts opening the device on a thread of its own and returns at once, so that the first
    // render waits less: starting the software rasteriser takes a tenth of a second or more.
    // Call it early on the main thread, before other threads run (it prepares the opening).
    static void openInBackground();
    // Whether the device, once opened, can only be a software rasteriser: the machine offers no
    // GPU a driver could draw on. Known without opening the device.
    static bool softwareOnly();

    // Makes the calling thread's context current, creating it on first use. False (with a
    // warning) when the context cannot be made.
    bool makeCurrent();
    // How many times any thread asked for its context so far: every draw, upload or read-back
    // asks first, so a step that leaves it unchanged used no device.
    static qint64 usesSoFar();

    // The GL_RENDERER and GL_VERSION strings of the device.
    QString description() const;
    // Whether the device is a software rasteriser (Mesa's llvmpipe and kin): no GPU, every pixel
    // drawn by the processor.
    bool isSoftwareRasteriser() const;
    // The largest texture side the device takes; 0 when the calling thread's context cannot be
    // made.
    int maximumTextureSize();

    // Pools and other objects of the calling thread's context; makeCurrent() must have succeeded.
    TexturePool &texturePool();
    FramebufferPool &framebufferPool();

    // One T per thread context, made on first use and destroyed while that context is current,
    // for GL objects that may not be used from another context at the same time (programs with
    // their uniforms, vertex arrays).
    template <class T>
    T &contextLocal()
    {
        std::shared_ptr<void> &slot = contextSlot(typeid(T));
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T *>(slot.get());
    }

    Device(const Device &) = delete;
    Device &operator=(const Device &) = delete;

private:
    Device() = default;
    static Device &instance();
    std::shared_ptr<void> &contextSlot(std::type_index type);
    bool open();

    struct State;
    State *m_state = nullptr;
};

}  // namespace platform::gpu
