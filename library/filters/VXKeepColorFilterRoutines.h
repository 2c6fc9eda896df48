#pragma once

// The processor version of the kept-hue kernel (keepHue).
void addKeepColorFilterRoutines();
