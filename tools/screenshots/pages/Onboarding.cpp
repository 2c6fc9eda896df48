// The onboarding window on its welcome page (the second of three sections the default) and on a
// section page.
#include "Tessarine/guidance/VXOnboardingController.h"
#include "Tessarine/guidance/VXOnboardingPageController.h"

#include <QWidget>

using namespace Tessarine;

namespace {

// The controller lives as long as the program, as a host's does.
VXOnboardingController *onboardingWithSections()
{
    auto *onboarding = new VXOnboardingController;
    std::vector<platform::controls::ViewController *> pages;
    for (const char *name : {"Photos", "Templates", "Printing"})
        pages.push_back(new VXOnboardingPageController(QString::fromLatin1(name), onboarding));
    onboarding->setViewControllers(pages);
    onboarding->setDefaultSection(QStringLiteral("Templates"));
    if (QWidget *window = onboarding->window())
        window->setAttribute(Qt::WA_DeleteOnClose, false);
    return onboarding;
}

}  // namespace

QWidget *onboardingWelcome()
{
    return onboardingWithSections()->window();
}

QWidget *onboardingSection()
{
    VXOnboardingController *onboarding = onboardingWithSections();
    onboarding->nextPage();
    // A host's description file, here as fixture text.
    if (auto *page = qobject_cast<VXOnboardingPageController *>(onboarding->viewControllers().front());
        page && page->descriptionView()) {
        page->descriptionView()->setHtml(QStringLiteral(
            "<h3>Bring in your photos</h3><p>Drag photos from any folder onto a page, or choose "
            "<b>Add Photos</b> to pick them. Quorvanta keeps the originals where they are.</p>"
            "<ul><li>Double-click a photo to crop it.</li><li>Drop a photo on another to swap them.</li></ul>"));
    }
    return onboarding->window();
}
