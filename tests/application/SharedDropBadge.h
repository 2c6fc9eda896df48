#pragma once

#include "application/scene/LMDropView.h"

namespace applicationtest {

// The drop badge is shared by the whole program, and a holder that showed it leaves its frame,
// its target, its layers and its hit-testing behind. A test that used it ends by letting it go,
// so that the next one meets a badge as its first request makes it.
inline void forgetSharedDropBadge()
{
    delete LMDropView::sharedDropView();
}

}  // namespace applicationtest
