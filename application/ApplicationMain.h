#pragma once

// Starts Quorvanta: reads the command line (help and version are answered without a display;
// an unknown option ends with status 2), hands the documents to the Quorvanta already running in
// the session if there is one (status 0), or else makes the application object, the document
// controller (which shows the template chooser, or the documents named on the command line) and
// runs the event loop. Returns the program's exit code once the user (or a termination signal)
// quits.
int runQuorvanta(int argc, char **argv);
