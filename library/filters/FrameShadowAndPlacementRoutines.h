#pragma once

// Makes the processor versions known of the routines of the texture fills, the frames, the
// reflection, the shadow's silhouette and the affine transform's placement.
void addFrameShadowAndPlacementRoutines();
