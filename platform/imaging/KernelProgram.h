#pragma once

#include <QByteArray>
#include <QString>

#include "platform/imaging/Kernel.h"

namespace platform::imaging {

// The GL side of one kernel routine: its fragment shader, built once per thread context.
// Argument i is the uniform "qv_a<i>".
struct KernelProgram {
    quint64 id = 0;
    QString name;
    QByteArray fragmentSource;
};

struct Kernel::Data {
    QList<Parameter> parameters;
    std::shared_ptr<KernelProgram> program;
    // The name of the text the routine comes from, by which its processor version is found.
    QString textName;
};

// The vertex shader every pass uses: one quad over the target.
extern const char *const kernelVertexSource;

}  // namespace platform::imaging
