#pragma once

#include <QString>

namespace testsupport {

// The folder "data" beside the running test program's sources.
inline QString testDataPath(const QString &name)
{
    return qEnvironmentVariable("QUORVANTA_TEST_DATA") + QLatin1Char('/') + name;
}

}  // namespace testsupport
