#pragma once

// Makes the library's handles, guides, sliders, wells, boxes, buttons, labels and tool-bar views
// known to interface files by class name. Run once at start-up, before any interface file is
// loaded; running it again changes nothing.
void registerInterfaceKitClasses();
