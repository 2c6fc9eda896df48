#include "platform/gpu/Device.h"

#include "platform/foundation/FreedMemory.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/gpu/FramebufferPool.h"
#include "platform/gpu/OpenGL.h"
#include "platform/gpu/ShaderCacheFolder.h"
#include "platform/gpu/TexturePool.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

using platform::foundation::Log;

namespace platform::gpu {

struct Device::State {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext shareRoot = EGL_NO_CONTEXT;
    QString failure;
    QString description;
    std::mutex creation;
};

namespace {

QString eglErrorText(const char *step)
{
    return QStringLiteral("%1 failed (EGL error 0x%2)")
        .arg(QLatin1String(step))
        .arg(eglGetError(), 0, 16);
}

// Desktop OpenGL, compatibility profile: the newest version first, then what the driver gives.
EGLContext createContext(EGLDisplay display, EGLConfig config, EGLContext share)
{
    const EGLint versions[][2] = {{4, 5}, {3, 3}};
    for (const auto &version : versions) {
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, version[0],
                                     EGL_CONTEXT_MINOR_VERSION, version[1],
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
        EGLContext context = eglCreateContext(display, config, share, attributes);
        if (context != EGL_NO_CONTEXT)
            return context;
    }
    const EGLint attributes[] = {EGL_NONE};
    return eglCreateContext(display, config, share, attributes);
}

// Threads that end while the process exits (the thread pool's, whose threads are reported done
// before their thread-local objects go) must not call EGL once exit has begun: the EGL library's
// own teardown then runs on the main thread, and an EGL call racing it corrupted the heap. A
// thread's teardown holds this gate and leaves the library no state of the thread's to free when
// the thread ends; exit closes it once no teardown is under way. A thread that reaches its
// teardown after that never ends: the library would free the thread's state as it ended, racing
// its own teardown, so the thread waits for the process to end and its context goes with it.
struct TeardownGate {
    std::mutex mutex;
    bool closed = false;
};

TeardownGate &teardownGate()
{
    // Never destroyed: threads may reach it after static destruction began.
    static TeardownGate *gate = [] {
        auto *made = new TeardownGate;
        // Runs before the libraries' own teardown, which comes after every exit handler.
        std::atexit([] {
            std::lock_guard lock(teardownGate().mutex);
            teardownGate().closed = true;
        });
        return made;
    }();
    return *gate;
}

// Unbinds every texture unit of the current context: a texture another context made and deleted
// lives on, with its storage, as long as a context still has it bound.
void unbindTextures()
{
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    for (GLint unit = 0; unit < units; ++unit) {
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
}

// One thread's context with its pools; everything GL is released while it is current.
struct ThreadContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    std::unique_ptr<TexturePool> textures;
    std::unique_ptr<FramebufferPool> framebuffers;
    std::unordered_map<std::type_index, std::shared_ptr<void>> locals;

    ~ThreadContext()
    {
        if (context == EGL_NO_CONTEXT)
            return;
        std::unique_lock lock(teardownGate().mutex);
        if (teardownGate().closed) {
            keepUntilTheProcessEnds();
            lock.unlock();
            waitForTheProcessToEnd();
        }
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
        locals.clear();
        framebuffers.reset();
        textures.reset();
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
        // Frees the thread's state now, under the gate, rather than as the thread ends.
        eglReleaseThread();
    }

    [[noreturn]] static void waitForTheProcessToEnd()
    {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }

    // The pools hold GL names of a context the process takes with it: kept reachable, never
    // destroyed (their destructors would call GL). Called with the gate held.
    void keepUntilTheProcessEnds()
    {
        static auto *kept = new std::vector<std::unique_ptr<ThreadContext>>;
        auto remains = std::make_unique<ThreadContext>();
        remains->textures = std::move(textures);
        remains->framebuffers = std::move(framebuffers);
        remains->locals = std::move(locals);
        kept->push_back(std::move(remains));
    }
};

thread_local std::unique_ptr<ThreadContext> threadContext;

// Every call of makeCurrent() over the process, for usesSoFar().
std::atomic<qint64> uses{0};

// The workers' contexts go with their threads; the main thread's is let go when memory is returned
// after a document closed. Its idle textures (up to the pool's budget) and the workers' textures it
// drew last go in any case. Once none of its textures is in use, the context goes whole, to be
// made again when next needed: the driver's state of a context keeps the storage of textures it
// drew and read (some hundred megabytes after exporting camera photos) beyond their deletion.
void letGoOfTheMainContextBeforeReturningMemory(Device &device)
{
    static std::once_flag registered;
    std::call_once(registered, [&device] {
        foundation::letGoBeforeReturningMemory([&device] {
            if (!threadContext || !device.makeCurrent())
                return;
            unbindTextures();
            device.texturePool().releaseIdle();
            if (device.texturePool().texturesInUse() == 0)
                threadContext.reset();
        });
    });
}

// Contexts without a window, on Mesa's surfaceless platform unless the user chose another.
// Set before the device opens, on the thread that starts it: the environment must not change
// while other threads may read it.
void chooseSurfacelessPlatform()
{
    if (qEnvironmentVariableIsEmpty("EGL_PLATFORM"))
        qputenv("EGL_PLATFORM", "surfaceless");
}

// Mesa keeps compiled shaders on disk, so that the engine's own programs are compiled once and
// later launches load them: in the program's cache folder (ShaderCacheFolder) unless the user
// chose another, and on even where the driver was built with its cache off. Read by Mesa when the display opens.
void keepCompiledShaders()
{
    if (qEnvironmentVariableIsEmpty("MESA_SHADER_CACHE_DIR")) {
        const QString folder = ShaderCacheFolder::prepare(
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), QCoreApplication::applicationName());
        if (!folder.isEmpty())
            qputenv("MESA_SHADER_CACHE_DIR", QFile::encodeName(folder));
    }
    qputenv("MESA_SHADER_CACHE_DISABLE", "false");
}

// What the driver reads from the environment as the display opens. Once, on the thread that asks
// first: prepareOpening asks on the main thread before other threads start, so the opening thread never writes the
// environment while others read it (setenv racing getenv may reach a freed environment).
void prepareEnvironment()
{
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        chooseSurfacelessPlatform();
        keepCompiledShaders();
    });
}

}  // namespace

Device &Device::instance()
{
    // Never destroyed: thread contexts may outlive static destruction order.
    static Device *device = [] {
        auto *made = new Device;
        made->m_state = new State;
        made->open();
        if (!made->m_state->failure.isEmpty())
            Log::warning(QStringLiteral("no OpenGL device: ") + made->m_state->failure);
        return made;
    }();
    return *device;
}

Device *Device::shared()
{
    Device &device = instance();
    return device.m_state->failure.isEmpty() ? &device : nullptr;
}

QString Device::failureReason()
{
    return instance().m_state->failure;
}

void Device::prepareOpening()
{
    prepareEnvironment();
}

void Device::openInBackground()
{
    prepareOpening();
    // Kept until exit, when its destructor waits for the opening to end.
    static const std::future<void> opening = std::async(std::launch::async, [] { instance(); });
}

bool Device::softwareOnly()
{
    // Drivers draw on a GPU through a render node, NVIDIA's own through its control device.
    static const bool noGpu = [] {
        std::error_code error;
        for (const auto &entry : std::filesystem::directory_iterator("/dev/dri", error)) {
            if (entry.path().filename().string().starts_with("renderD"))
                return false;
        }
        return !std::filesystem::exists("/dev/nvidiactl", error);
    }();
    return noGpu;
}

bool Device::open()
{
    State &state = *m_state;
    prepareEnvironment();
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay)
        state.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (state.display == EGL_NO_DISPLAY)
        state.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (state.display == EGL_NO_DISPLAY) {
        state.failure = QStringLiteral("no EGL display is available");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(state.display, &major, &minor)) {
        state.failure = eglErrorText("eglInitialize");
        return false;
    }
    const QByteArray extensions = eglQueryString(state.display, EGL_EXTENSIONS);
    if (!extensions.contains("EGL_KHR_surfaceless_context")) {
        state.failure = QStringLiteral("the EGL display cannot make contexts without a surface");
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        state.failure = eglErrorText("eglBindAPI(OpenGL)");
        return false;
    }
    if (!extensions.contains("EGL_KHR_no_config_context")) {
        const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(state.display, wanted, &state.config, 1, &count) || count == 0) {
            state.failure = QStringLiteral("no EGL configuration renders desktop OpenGL");
            return false;
        }
    }
    state.shareRoot = createContext(state.display, state.config, EGL_NO_CONTEXT);
    if (state.shareRoot == EGL_NO_CONTEXT) {
        state.failure = eglErrorText("eglCreateContext");
        return false;
    }
    if (!eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, state.shareRoot)) {
        state.failure = eglErrorText("eglMakeCurrent");
        return false;
    }
    state.description = QStringLiteral("%1, OpenGL %2")
                            .arg(QLatin1String(reinterpret_cast<const char *>(glGetString(GL_RENDERER))),
                                 QLatin1String(reinterpret_cast<const char *>(glGetString(GL_VERSION))));
    GLint glMajor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &glMajor);
    eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (glMajor < 3) {
        state.failure = QStringLiteral("OpenGL 3.3 or newer is needed, the device offers ") + state.description;
        return false;
    }
    return true;
}

bool Device::makeCurrent()
{
    ++uses;
    State &state = *m_state;
    if (!threadContext) {
        teardownGate();  // made now, so that its exit handler is in place before exit begins
        auto made = std::make_unique<ThreadContext>();
        made->display = state.display;
        // The API is chosen per thread; without this a new thread would make an OpenGL ES context.
        eglBindAPI(EGL_OPENGL_API);
        {
            // Contexts join the share group one at a time.
            std::lock_guard lock(state.creation);
            made->context = createContext(state.display, state.config, state.shareRoot);
        }
        if (made->context == EGL_NO_CONTEXT) {
            Log::warning(QStringLiteral("no OpenGL context for this thread: ") + eglErrorText("eglCreateContext"));
            return false;
        }
        if (!eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, made->context)) {
            Log::warning(QStringLiteral("cannot use the OpenGL context: ") + eglErrorText("eglMakeCurrent"));
            return false;
        }
        made->textures = std::make_unique<TexturePool>();
        made->framebuffers = std::make_unique<FramebufferPool>();
        threadContext = std::move(made);
        if (foundation::MainQueue::isMainThread())
            letGoOfTheMainContextBeforeReturningMemory(*this);
        return true;
    }
    if (eglGetCurrentContext() == threadContext->context)
        return true;
    if (!eglMakeCurrent(state.display, EGL_NO_SURFACE, EGL_NO_SURFACE, threadContext->context)) {
        Log::warning(QStringLiteral("cannot use the OpenGL context: ") + eglErrorText("eglMakeCurrent"));
        return false;
    }
    return true;
}

qint64 Device::usesSoFar()
{
    return uses;
}

QString Device::description() const
{
    return m_state->description;
}

bool Device::isSoftwareRasteriser() const
{
    static const QRegularExpression software(QStringLiteral("llvmpipe|softpipe|swrast|software"),
                                             QRegularExpression::CaseInsensitiveOption);
    return software.match(m_state->description).hasMatch();
}

int Device::maximumTextureSize()
{
    if (!makeCurrent())
        return 0;
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    return int(side);
}

TexturePool &Device::texturePool()
{
    return *threadContext->textures;
}

FramebufferPool &Device::framebufferPool()
{
    return *threadContext->framebuffers;
}

std::shared_ptr<void> &Device::contextSlot(std::type_index type)
{
    return threadContext->locals[type];
}

}  // namespace platform::gpu
