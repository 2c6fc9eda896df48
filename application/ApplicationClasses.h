#pragma once

// Registers what the program's interface files and documents name by class or by name: the
// controls and views of interface files, the library's filters, the perspective and preview
// views, and the placed image and text holders that themes are made of. Run once before the
// first interface file or document is loaded; the program and its developer tools share it.
void registerApplicationClasses();
