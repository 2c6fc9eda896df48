#pragma once

namespace platform::foundation {

// Turns SIGTERM, SIGINT and SIGHUP into a normal quit of the running Qt application, so that a
// session logout or a service manager ends the program through the same path as the Quit command
// (termination hooks run, temporary files go). Call once, after the application object exists.
void quitApplicationOnTerminationSignals();

}  // namespace platform::foundation
