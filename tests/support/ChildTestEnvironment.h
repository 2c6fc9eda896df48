#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

// The environment for this test program started again to run a case of its own: without the
// share of the cases that CTest gave this run, which would leave the child none of them.
inline QProcessEnvironment childTestEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    return environment;
}

}  // namespace testsupport
