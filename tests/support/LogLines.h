#pragma once

#include "platform/foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <vector>

namespace testsupport {

// What one logger is made to write: the lines, exactly, that the trigger leaves in the log.
struct LogCase {
    const char *logger;
    std::function<void()> trigger;
    QStringList lines;
};

// Runs each trigger with the log captured and compares the lines it wrote, whole.
inline void expectLogLines(const std::vector<LogCase> &cases)
{
    for (const LogCase &c : cases) {
        platform::foundation::LogCapture log;
        c.trigger();
        EXPECT_EQ(log.lines(), c.lines) << c.logger;
    }
}

}  // namespace testsupport
