#pragma once

namespace platform::foundation {

// Turns SIGTERM, SIGINT and SIGHUP into a normal quit of the running Qt application, so that a
// session logout or a service manager ends the program through the same path as the Quit command
// (termination hooks run, temporary files go). A program whose main thread does not come back
// to its event loop within ten seconds, or that gets a second such signal, ends by the signal
// as if it had not been caught. Call once, after the application object exists.
void quitApplicationOnTerminationSignals();

}  // namespace platform::foundation
