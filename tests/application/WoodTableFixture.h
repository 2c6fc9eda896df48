#pragma once

#include "TemplateWindowFixture.h"

namespace applicationtest {

// The Wood Table template in its window: "Soft" (blur and shadow) is the first holder, "Negative"
// (invert and shadow) the second.
class WoodTableFixture : public TemplateWindowFixture {
protected:
    void SetUp() override
    {
        TemplateWindowFixture::SetUp();
        openTemplate(QStringLiteral("Wood Table"));
        if (HasFatalFailure())
            return;
        soft = placed(0);
        negative = placed(1);
        ASSERT_TRUE(soft && negative);
    }
    LMPlaceholderView *soft = nullptr;
    LMPlaceholderView *negative = nullptr;
};

}  // namespace applicationtest
