#pragma once

#include "WoodTableFixture.h"

namespace applicationtest {

// The Wood Table window made the active one before each test, so that the keys pressed reach it
// as they reach the window a person works in.
class ActiveWoodTableFixture : public WoodTableFixture {
protected:
    void SetUp() override
    {
        WoodTableFixture::SetUp();
        if (HasFatalFailure())
            return;
        makeDocumentWindowActive();
    }
};

}  // namespace applicationtest
