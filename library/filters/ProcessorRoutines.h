#pragma once

// Makes the processor versions of the filters' kernel routines known (see
// platform::imaging::ProcessorKernels), once, before the first kernel is loaded.
void addProcessorRoutines();
