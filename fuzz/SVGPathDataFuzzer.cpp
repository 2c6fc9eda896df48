// Feeds arbitrary text to the path-data reader; whatever path it reads must write out as text
// that reads back to exactly the same path.
#include "Tessarine/vector/SVGPathData.h"

#include "platform/foundation/LogCapture.h"
#include "fuzz/RunFolder.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Tessarine;

// Whatever the code under test writes stays in the run's own folder (see RunFolder.h).
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::keepWritesInRunFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::foundation::LogCapture quiet;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const GraphicsPath path = svgPath(text);
    if (!(svgPath(svgPathString(path)) == path))
        std::abort();
    path.boundingBox();
    path.contains(QPointF(1, 1), Qt::OddEvenFill);
    return 0;
}
