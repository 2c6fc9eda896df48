#pragma once

#include "DocumentControllerFixture.h"
#include "TipsWindowClosing.h"

#include "library/help/VXInformationCatalog.h"
#include "platform/foundation/UserDefaults.h"

#include <QApplication>

namespace applicationtest {

// A document controller whose tests start the program as on its first day, when its tips come up
// at launch; the tips window and every other window it left are closed after each test.
class TipsFixture : public DocumentControllerFixture {
protected:
    void TearDown() override
    {
        closeTipsWindow();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible())
                window->hide();
        DocumentControllerFixture::TearDown();
        platform::foundation::UserDefaults::standard().setBool(false, LMDocumentController::showTipsAtLaunchKey);
    }
    // The program started as on its first day: the tips catalogue comes up at launch.
    VXInformationCatalog &launchAsNew()
    {
        controller.reset();
        platform::foundation::UserDefaults::standard().removeObject(LMDocumentController::showTipsAtLaunchKey);
        controller = std::make_unique<LMDocumentController>();
        controller->awakeFromNib();
        controller->finishLaunching({});
        return VXInformationCatalog::sharedInformationCatalog();
    }
};

}  // namespace applicationtest
