#pragma once

#include <QProcessEnvironment>

namespace testsupport {

// The environment for this test program started again to run one disabled case in a child
// process: without the variables that share cases out between parts of a run (the child would
// get a share of its one case, often none) or repeat them.
inline QProcessEnvironment childRunEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_REPEAT"})
        environment.remove(QString::fromLatin1(variable));
    return environment;
}

}  // namespace testsupport
