#pragma once

// Starts Quorvanta: the application object, the document controller (which shows the template
// chooser, or the documents named on the command line) and the event loop. Returns the
// program's exit code once the user (or a termination signal) quits.
int runQuorvanta(int argc, char **argv);
