#pragma once

// Makes the processor version of the reflection's routine known under its text's name,
// "VXReflectionFilter".
void addReflectionFilterRoutines();
