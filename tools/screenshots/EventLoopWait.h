#pragma once

#include <functional>

// Lets the event loop run for the time, and a little longer, so that slides and fades started
// before a picture is taken have ended.
void runEventLoopFor(double seconds);

// Lets the event loop run until the condition holds, or the time has passed (a picture is taken
// then as it stands).
void runEventLoopUntil(const std::function<bool()> &condition, double atMostSeconds = 5.0);
