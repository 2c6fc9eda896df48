#pragma once

#include "platform/gpu/OpenGL.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

namespace platform::gpu {

// A linked vertex and fragment program of the current context. Compiling answers null and
// fills the message with the compiler's or linker's log when the text is wrong.
class ShaderProgram {
public:
    static std::unique_ptr<ShaderProgram> compile(const QByteArray &vertexSource,
                                                  const QByteArray &fragmentSource, QString *message);
    // Compiles a fragment shader alone, for its message, without the cost of linking.
    static bool checkFragment(const QByteArray &fragmentSource, QString *message);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram &) = delete;
    ShaderProgram &operator=(const ShaderProgram &) = delete;

    GLuint id() const { return m_id; }
    // The location of a uniform, -1 when the program has none by that name (also when the
    // compiler dropped it as unused).
    GLint uniformLocation(const QByteArray &name);

private:
    explicit ShaderProgram(GLuint id) : m_id(id) {}

    GLuint m_id = 0;
    QHash<QByteArray, GLint> m_locations;
};

}  // namespace platform::gpu
