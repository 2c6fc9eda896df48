#pragma once

// Makes the classes the help windows' interface files place known by name: the platform's
// controls and containers, the overlay that stands for a child window, and the library's views.
// The help windows load their files through it, so a window shown before anything else loaded an
// interface file finds them; running it again changes nothing.
void registerHelpInterfaceClasses();
