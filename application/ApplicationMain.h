#pragma once

// Starts Quorvanta: the application object, its main window and the event loop. Returns the
// program's exit code once the user (or a termination signal) quits.
int runQuorvanta(int argc, char **argv);
