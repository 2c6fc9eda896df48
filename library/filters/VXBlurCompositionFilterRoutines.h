#pragma once

// The processor version of the softened background's composition (composeBlur).
void addBlurCompositionFilterRoutines();
