#pragma once

namespace Tessarine {

// Where sending feedback stands.
enum class VXFeedbackState {
    none = 0,     // nothing sent, or sending was cancelled
    sending = 1,  // a request is under way
    failed = 2,   // the connection failed or the reply did not confirm
    done = 3,     // the reply confirmed the feedback
};

}  // namespace Tessarine
