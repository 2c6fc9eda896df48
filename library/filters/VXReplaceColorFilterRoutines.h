#pragma once

// The processor version of the hue replacement kernel (replaceHue).
void addReplaceColorFilterRoutines();
