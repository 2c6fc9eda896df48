#pragma once

#include <vector>

class LMBasicImageholderView;

// Lets the holders' pictures arrive from their render threads for a while, so a page shows them.
void waitForHolderRenders(const std::vector<LMBasicImageholderView *> &holders, int milliseconds = 1500);
