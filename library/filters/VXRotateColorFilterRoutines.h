#pragma once

// The processor version of the hue rotation kernel (rotateHue).
void addRotateColorFilterRoutines();
