/*
 * Builds a GL program from GLSL text and answers where its uniforms are. Both stages pass through
 * one helper that returns 0 and fills in a log on failure, so compile can stop at the first stage
 * that fails. After the link the shader objects are let go and the program's name belongs to the
 * ShaderProgram, which deletes it when destroyed. These calls need the same context current
 * throughout.
 */
#include "platform/gpu/ShaderProgram.h"

namespace platform::gpu {

namespace {

QString shaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports counts the terminating zero and is 0 without a log, so one zero byte
    // is kept for constData() to end on.
    QByteArray log(qMax(length, 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return QString::fromUtf8(log.constData()).trimmed();
}

GLuint compileShader(GLenum type, const QByteArray &source, QString *message)
{
    GLuint shader = glCreateShader(type);
    const char *text = source.constData();
    const GLint length = GLint(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        if (message)
            *message = shaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<ShaderProgram> ShaderProgram::compile(const QByteArray &vertexSource,
                                                      const QByteArray &fragmentSource, QString *message)
{
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource, message);
    if (!vertex)
        return nullptr;
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource, message);
    if (!fragment) {
        glDeleteShader(vertex);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // A binding takes effect at the next link, so it has to come before it.
    glBindAttribLocation(program, 0, "position");
    glLinkProgram(program);
    // GL only marks an attached shader here; it goes when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        if (message) {
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            QByteArray log(qMax(length, 1), '\0');
            glGetProgramInfoLog(program, length, nullptr, log.data());
            *message = QString::fromUtf8(log.constData()).trimmed();
        }
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

bool ShaderProgram::checkFragment(const QByteArray &fragmentSource, QString *message)
{
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource, message);
    // GL ignores the name 0, so a failed compile needs no branch.
    glDeleteShader(fragment);
    return fragment != 0;
}

ShaderProgram::~ShaderProgram()
{
    glDeleteProgram(m_id);
}

GLint ShaderProgram::uniformLocation(const QByteArray &name)
{
    auto found = m_locations.constFind(name);
    if (found != m_locations.constEnd())
        return *found;
    // A missing uniform's -1 is stored too, so the driver is asked once per name.
    const GLint location = glGetUniformLocation(m_id, name.constData());
    m_locations.insert(name, location);
    return location;
}

}  // namespace platform::gpu
