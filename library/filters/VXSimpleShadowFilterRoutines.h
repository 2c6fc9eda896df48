#pragma once

// Makes the processor version of the shadow's routine (silhouette) known under its text's name,
// "VXSimpleShadowFilter".
void addSimpleShadowFilterRoutines();
