#pragma once

// Registers the library's handles, guides, sliders, wells and boxes with the interface loader
// under their class names, once, before interface files that name them are loaded.
void registerInterfaceKitClasses();
