#include "platform/gpu/Device.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FreedMemory.h"
#include "platform/foundation/WorkerThreads.h"
#include "platform/gpu/FramebufferPool.h"
#include "platform/gpu/ShaderCacheFolder.h"
#include "platform/gpu/ShaderProgram.h"
#include "platform/gpu/TexturePool.h"

#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>

using namespace platform::gpu;

namespace {
const QByteArray vertex = "#version 330\nlayout(location = 0) in vec2 position;\nvoid main() { gl_Position = vec4(position, 0.0, 1.0); }\n";
}

// First in the program, so that the device is not open yet: whoever asks for it while it opens
// in the background waits for that opening, and a second start changes nothing.
TEST(Device, OpensInTheBackgroundForWhoeverAsksFirst)
{
    Device::openInBackground();
    Device::openInBackground();
    Device *device = Device::shared();
    ASSERT_NE(device, nullptr) << Device::failureReason().toStdString();
    EXPECT_TRUE(device->makeCurrent());
    EXPECT_EQ(Device::shared(), device);
}

TEST(Device, OpensHeadlessWithDesktopOpenGL)
{
    Device *device = Device::shared();
    ASSERT_NE(device, nullptr) << Device::failureReason().toStdString();
    EXPECT_TRUE(Device::failureReason().isEmpty());
    ASSERT_TRUE(device->makeCurrent());
    EXPECT_TRUE(device->description().contains(QStringLiteral("OpenGL"))) << device->description().toStdString();
    // Fixed-function calls of the compatibility profile are there for the export renderer.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(Device, ShaderErrorsCarryTheCompilerLog)
{
    ASSERT_TRUE(Device::shared() && Device::shared()->makeCurrent());
    QString message;
    EXPECT_FALSE(ShaderProgram::compile(vertex, "#version 330\nout vec4 c;\nvoid main() { c = nothing; }\n", &message));
    EXPECT_TRUE(message.contains(QStringLiteral("nothing"))) << message.toStdString();
    auto program = ShaderProgram::compile(vertex, "#version 330\nuniform float k;\nout vec4 c;\nvoid main() { c = vec4(k); }\n", &message);
    ASSERT_TRUE(program);
    EXPECT_GE(program->uniformLocation("k"), 0);
    EXPECT_EQ(program->uniformLocation("absent"), -1);
}

namespace {

// A texture acquired and given straight back: idle in the pool.
GLuint idleTexture(TexturePool &pool, int width, int height, GLenum format)
{
    return pool.acquire(width, height, format)->id;
}

}  // namespace

TEST(Device, TexturePoolReusesTexturesOfTheSameSizeAndFormat)
{
    ASSERT_TRUE(Device::shared() && Device::shared()->makeCurrent());
    TexturePool &pool = Device::shared()->texturePool();
    const GLuint first = idleTexture(pool, 64, 32, GL_RGBA16F);
    EXPECT_EQ(pool.acquire(64, 32, GL_RGBA16F)->id, first);
    auto held = pool.acquire(64, 32, GL_RGBA16F);
    EXPECT_NE(pool.acquire(64, 32, GL_RGBA16F)->id, held->id);   // a texture in use is never handed out twice
    EXPECT_NE(pool.acquire(64, 32, GL_RGBA8)->id, first);
    pool.setIdleBudget(0);
    EXPECT_EQ(pool.idleBytes(), 0);
    pool.setIdleBudget(256ll << 20);
}

// Regions of a render differ in size from tile to tile: a larger texture the render itself gave
// back serves a smaller region. One left from earlier work serves only its own size, inside a
// render or out of one: the size a region gets must not depend on what was drawn before.
TEST(Device, TexturePoolLendsLargerTexturesOnlyWithinTheRenderThatGaveThemBack)
{
    ASSERT_TRUE(Device::shared() && Device::shared()->makeCurrent());
    TexturePool &pool = Device::shared()->texturePool();
    pool.setIdleBudget(0);
    pool.setIdleBudget(256ll << 20);
    const GLuint earlier = idleTexture(pool, 1200, 1200, GL_RGBA8);
    EXPECT_NE(pool.acquire(1100, 1000, GL_RGBA8)->id, earlier);
    pool.beginRender();
    const auto made = pool.acquire(1100, 1000, GL_RGBA8);
    EXPECT_NE(made->id, earlier);
    const GLuint givenBack = idleTexture(pool, 1300, 1300, GL_RGBA8);
    const struct {
        int width, height;
        GLenum layout;
        bool lent;
    } cases[] = {
        {1100, 1000, GL_RGBA, true},
        {300, 300, GL_RGBA, true},
        {1100, 1000, GL_BGRA, false},
        {1600, 900, GL_RGBA, false},   // too wide
    };
    for (const auto &test : cases) {
        auto texture = pool.acquire(test.width, test.height, GL_RGBA8, test.layout);
        EXPECT_EQ(texture->id == givenBack, test.lent) << test.width << " x " << test.height;
        EXPECT_NE(texture->id, earlier) << test.width << " x " << test.height;
        EXPECT_GE(texture->width, test.width);
        EXPECT_GE(texture->height, test.height);
    }
    pool.endRender();
    // The next render starts afresh.
    pool.beginRender();
    EXPECT_NE(pool.acquire(1100, 1000, GL_RGBA8)->id, givenBack);
    pool.endRender();
    pool.setIdleBudget(0);
    pool.setIdleBudget(256ll << 20);
}

// Tiles of a render need the same textures one after the other: what a tile gives back stays
// for the next even beyond the idle budget, which holds again once the outermost render ends.
TEST(Device, TexturePoolKeepsWhatARenderGivesBackUntilTheRenderEnds)
{
    ASSERT_TRUE(Device::shared() && Device::shared()->makeCurrent());
    TexturePool &pool = Device::shared()->texturePool();
    pool.setIdleBudget(1 << 20);
    pool.beginRender();
    pool.beginRender();
    const qint64 madeBefore = pool.texturesMade();
    for (int tile = 0; tile < 3; ++tile) {
        auto colour = pool.acquire(1024, 1024, GL_RGBA16F);
        auto eightBit = pool.acquire(1024, 1024, GL_RGBA8);
    }
    EXPECT_EQ(pool.texturesMade() - madeBefore, 2);
    pool.endRender();
    EXPECT_GT(pool.idleBytes(), 1 << 20);   // the inner render ended, the outer goes on
    pool.endRender();
    EXPECT_LE(pool.idleBytes(), 1 << 20);
    pool.setIdleBudget(256ll << 20);
}

// After a document closed, the main thread's pool lets go of every idle texture, those whose
// last pointer went on another thread included; a render under way keeps what it was given back.
TEST(Device, TexturePoolReleasesEveryIdleTextureOnceNoRenderIsUnderWay)
{
    ASSERT_TRUE(Device::shared() && Device::shared()->makeCurrent());
    TexturePool &pool = Device::shared()->texturePool();
    const GLuint givenBackHere = idleTexture(pool, 256, 256, GL_RGBA8);
    std::shared_ptr<Texture> handedOver = pool.acquire(512, 512, GL_RGBA8);
    const GLuint givenBackElsewhere = handedOver->id;
    std::thread([texture = std::move(handedOver)]() mutable { texture.reset(); }).join();
    ASSERT_GT(pool.idleBytes(), 0);
    pool.releaseIdle();
    EXPECT_EQ(pool.idleBytes(), 0);
    EXPECT_FALSE(glIsTexture(givenBackHere));
    EXPECT_FALSE(glIsTexture(givenBackElsewhere));

    pool.beginRender();
    const GLuint givenBackInRender = idleTexture(pool, 256, 256, GL_RGBA8);
    pool.releaseIdle();
    EXPECT_TRUE(glIsTexture(givenBackInRender));
    pool.endRender();
    // The budget holds as before: the render's end keeps what it gave back.
    EXPECT_TRUE(glIsTexture(givenBackInRender));
    pool.releaseIdle();
    EXPECT_FALSE(glIsTexture(givenBackInRender));
}

namespace {

// Runs both returns of freed memory that follow a close on a manual clock: the one once the
// close's work has settled, and the one once the workers it left idle have ended.
void returnFreedMemoryAsAfterAClose()
{
    platform::foundation::ManualClock clock(100.0);
    platform::foundation::Clock::setCurrent(&clock);
    platform::foundation::returnFreedMemorySoon();
    clock.advance(2.0);
    QCoreApplication::processEvents();
    clock.advance(platform::foundation::WorkerThreads::idleLifetimeMilliseconds() / 1000.0);
    QCoreApplication::processEvents();
    platform::foundation::Clock::setCurrent(nullptr);
}

}  // namespace

// Once a closed document's work has settled, the main thread's context lets go of its idle
// textures and of the last textures it drew: one a worker made stays alive, storage and all, as
// long as a context has it bound, even after the worker's pool deleted it. A texture of the main
// context still in use (an open document's picture) keeps the context itself.
TEST(Device, AReturnOfFreedMemoryEmptiesTheMainContextsPoolAndTextureUnits)
{
    ASSERT_TRUE(Device::shared() && Device::shared()->makeCurrent());
    TexturePool &pool = Device::shared()->texturePool();
    const std::shared_ptr<Texture> inUse = pool.acquire(64, 64, GL_RGBA8);
    idleTexture(pool, 256, 256, GL_RGBA8);
    ASSERT_GT(pool.idleBytes(), 0);
    // A picture a worker drew and this context drew in turn; the worker's pool deletes it when
    // the worker ends.
    std::promise<GLuint> made;
    std::promise<void> drawnHere;
    std::thread worker([&made, drawnHere = drawnHere.get_future()]() mutable {
        if (!Device::shared()->makeCurrent()) {
            made.set_value(0);
            return;
        }
        std::shared_ptr<Texture> picture = Device::shared()->texturePool().acquire(128, 128, GL_RGBA8);
        glFlush();
        made.set_value(picture->id);
        drawnHere.wait();
    });
    const GLuint workers = made.get_future().get();
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, workers);
    glActiveTexture(GL_TEXTURE0);
    drawnHere.set_value();
    worker.join();
    ASSERT_NE(workers, 0u);
    const EGLContext context = eglGetCurrentContext();

    returnFreedMemoryAsAfterAClose();

    EXPECT_EQ(eglGetCurrentContext(), context);
    ASSERT_TRUE(Device::shared()->makeCurrent());
    EXPECT_EQ(&Device::shared()->texturePool(), &pool);
    EXPECT_EQ(pool.idleBytes(), 0);
    EXPECT_EQ(pool.texturesInUse(), 1);
    glActiveTexture(GL_TEXTURE3);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(bound, 0);
    EXPECT_TRUE(glIsTexture(inUse->id));
}

// With none of its textures in use once a document has closed, the main thread's context goes
// whole: the driver's state of a context keeps the storage of textures it drew and read after
// they were deleted. The next use makes a fresh one that draws as before.
TEST(Device, AReturnOfFreedMemoryLetsGoOfTheMainContextWhenNoneOfItsTexturesIsInUse)
{
    ASSERT_TRUE(Device::shared() && Device::shared()->makeCurrent());
    {
        const std::shared_ptr<Texture> drawn = Device::shared()->texturePool().acquire(256, 256, GL_RGBA8);
        FramebufferPool &framebuffers = Device::shared()->framebufferPool();
        const GLuint framebuffer = framebuffers.bindTarget(drawn->id);
        ASSERT_NE(framebuffer, 0u);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        framebuffers.release(framebuffer);
    }
    ASSERT_EQ(Device::shared()->texturePool().texturesInUse(), 0);
    ASSERT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);

    returnFreedMemoryAsAfterAClose();

    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    ASSERT_TRUE(Device::shared()->makeCurrent());
    EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);
    const std::shared_ptr<Texture> target = Device::shared()->texturePool().acquire(4, 4, GL_RGBA8);
    const GLuint framebuffer = Device::shared()->framebufferPool().bindTarget(target->id);
    ASSERT_NE(framebuffer, 0u);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    GLubyte pixel[4] = {};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    Device::shared()->framebufferPool().release(framebuffer);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_EQ(pixel[0], 0);
}

// A texture counts as in use from its handing out until its last pointer goes, on whichever
// thread that is.
TEST(Device, TexturePoolCountsTexturesInUseUntilTheirLastPointerGoes)
{
    ASSERT_TRUE(Device::shared() && Device::shared()->makeCurrent());
    TexturePool &pool = Device::shared()->texturePool();
    const int before = pool.texturesInUse();
    std::shared_ptr<Texture> here = pool.acquire(32, 32, GL_RGBA8);
    std::shared_ptr<Texture> elsewhere = pool.acquire(16, 16, GL_RGBA8);
    EXPECT_EQ(pool.texturesInUse(), before + 2);
    here.reset();
    EXPECT_EQ(pool.texturesInUse(), before + 1);
    std::thread([given = std::move(elsewhere)]() mutable { given.reset(); }).join();
    EXPECT_EQ(pool.texturesInUse(), before);
}

// A framebuffer given back holds no texture: one left attached would keep the texture's storage
// alive after the pool deleted it.
TEST(Device, FramebufferPoolDetachesTheTargetOfAFramebufferGivenBack)
{
    ASSERT_TRUE(Device::shared() && Device::shared()->makeCurrent());
    FramebufferPool &framebuffers = Device::shared()->framebufferPool();
    std::shared_ptr<Texture> target = Device::shared()->texturePool().acquire(64, 64, GL_RGBA8);
    const GLuint framebuffer = framebuffers.bindTarget(target->id);
    ASSERT_NE(framebuffer, 0u);
    framebuffers.release(framebuffer);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLint attachedType = -1;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE,
                                          &attachedType);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(attachedType, GL_NONE);
    // The next pass that takes it attaches its own target.
    EXPECT_EQ(framebuffers.bindTarget(target->id), framebuffer);
    framebuffers.release(framebuffer);
}

TEST(Device, EachThreadGetsItsOwnContext)
{
    ASSERT_TRUE(Device::shared() && Device::shared()->makeCurrent());
    bool madeCurrent = false;
    GLenum error = GL_INVALID_OPERATION;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        madeCurrent = Device::shared()->makeCurrent();
        auto texture = Device::shared()->texturePool().acquire(8, 8, GL_RGBA8);
        error = glGetError();
    }));
    thread->start();
    thread->wait();
    EXPECT_TRUE(madeCurrent);
    EXPECT_EQ(error, GLenum(GL_NO_ERROR));
}

namespace {

// Threads that keep their contexts until the process exits, as the thread pool's do: they end,
// and their contexts go, while exit is under way.
std::mutex exitMutex;
std::condition_variable exitChanged;
bool exiting = false;

[[noreturn]] void exitWhileThreadsLetTheirContextsGo()
{
    // Registered before the device's own handler, so run after it: the threads end while the
    // libraries' teardown begins.
    std::atexit([] {
        std::lock_guard lock(exitMutex);
        exiting = true;
        exitChanged.notify_all();
    });
    constexpr int threads = 8;
    int ready = 0;
    for (int n = 0; n < threads; ++n) {
        std::thread([&ready] {
            Device::shared()->makeCurrent();
            auto texture = Device::shared()->texturePool().acquire(64, 64, GL_RGBA8);
            std::unique_lock lock(exitMutex);
            ++ready;
            exitChanged.notify_all();
            exitChanged.wait(lock, [] { return exiting; });
        }).detach();
    }
    std::unique_lock lock(exitMutex);
    exitChanged.wait(lock, [&ready] { return ready == threads; });
    lock.unlock();
    std::exit(0);
}

}  // namespace

// Each run is a fresh process; the race this guards against was lost about one exit in twenty.
TEST(Device, ThreadsEndingWhileTheProcessExitsLeaveTheirContextsToIt)
{
    ASSERT_TRUE(Device::shared());
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int run = 0; run < 10; ++run)
        EXPECT_EXIT(exitWhileThreadsLetTheirContextsGo(), testing::ExitedWithCode(0), "") << "run " << run;
}

// The engine's shaders are kept on disk by the driver, in the program's cache folder named once
// (~/.cache/<program>/shaders): a program compiled for the first time leaves a file there.
TEST(Device, CompiledShadersAreKeptInTheProgramsCacheFolder)
{
    ASSERT_TRUE(Device::shared() && Device::shared()->makeCurrent());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/')
                           + QCoreApplication::applicationName() + QStringLiteral("/shaders");
    EXPECT_EQ(qEnvironmentVariable("MESA_SHADER_CACHE_DIR"), folder);
    EXPECT_EQ(qgetenv("MESA_SHADER_CACHE_DISABLE"), QByteArray("false"));
    if (!Device::shared()->description().contains(QStringLiteral("llvmpipe")))
        GTEST_SKIP() << "only the software rasteriser is known to keep its shaders here";
    // A text never compiled before, so that the driver cannot have kept it already.
    const QByteArray unique = QByteArray::number(QUuid::createUuid().toString().size() + qHash(QUuid::createUuid()) % 1000);
    auto program = ShaderProgram::compile(
        vertex, "#version 330\nout vec4 c;\nvoid main() { c = vec4(0." + unique + "); }\n", nullptr);
    ASSERT_TRUE(program);
    glFinish();
    // The driver writes its files on a thread of its own, late on a loaded machine: waited for,
    // the deadline only keeping a broken driver from hanging the run.
    bool kept = false;
    for (const QDeadlineTimer deadline(120000); !kept && !deadline.hasExpired();) {
        kept = QDirIterator(folder, QDir::Files, QDirIterator::Subdirectories).hasNext();
        if (!kept)
            QThread::msleep(50);
    }
    EXPECT_TRUE(kept);
}

// The folder earlier versions used, under the program's name twice, is moved to the new place
// with the shaders in it, or removed when the new place has shaders of its own; nothing else in
// the cache is touched.
TEST(ShaderCacheFolder, TheFolderNamedTwiceMovesOnceAndGoes)
{
    struct Case {
        const char *name;
        bool oldExists;
        bool newExists;
        const char *keptShader;
    };
    const Case cases[] = {
        {"nothing yet", false, false, nullptr},
        {"only the old folder", true, false, "old"},
        {"only the new folder", false, true, "new"},
        {"both", true, true, "new"},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir cache;
        ASSERT_TRUE(cache.isValid());
        const QString old = cache.path() + QStringLiteral("/Quorvanta/Quorvanta/shaders");
        const QString current = cache.path() + QStringLiteral("/Quorvanta/shaders");
        const auto writeShader = [](const QString &folder, const QByteArray &text) {
            ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/index")));
            QFile file(folder + QStringLiteral("/index/shader"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        if (test.oldExists)
            writeShader(old, "old");
        if (test.newExists)
            writeShader(current, "new");
        ASSERT_TRUE(QDir().mkpath(cache.path() + QStringLiteral("/Other")));

        EXPECT_EQ(ShaderCacheFolder::prepare(cache.path(), QStringLiteral("Quorvanta")), current);

        EXPECT_TRUE(QFileInfo(current).isDir());
        EXPECT_FALSE(QFileInfo::exists(cache.path() + QStringLiteral("/Quorvanta/Quorvanta")));
        EXPECT_TRUE(QFileInfo(cache.path() + QStringLiteral("/Other")).isDir());
        QFile kept(current + QStringLiteral("/index/shader"));
        if (test.keptShader) {
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), QByteArray(test.keptShader));
        } else {
            EXPECT_FALSE(kept.exists());
        }
    }
}
