#pragma once

// Lets the event loop run for the time, and a little longer, so that slides and fades started
// before a picture is taken have ended.
void runEventLoopFor(double seconds);
