#pragma once

// Makes the library's filter classes known by class name, with their input keys and the key
// paths their copies carry. Called once at start-up (and by test programs) before any effect
// is made; a second call changes nothing.
void registerLibraryFilters();
