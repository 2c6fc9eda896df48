#pragma once

// Makes the library's views known to interface files by their class names. Safe to call more
// than once; programs and tests call it before loading interfaces.
void registerFoundationViewClasses();
