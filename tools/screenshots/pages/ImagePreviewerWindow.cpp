// The image previewer with a short history of merge stages, the second of three shown.
#include "SamplePhoto.h"
#include "WindowPage.h"

#include "library/help/VXImagePreviewer.h"

QWidget *imagePreviewerWindow()
{
    auto *previewer = new VXImagePreviewer;
    previewer->setHistorySize(10);
    // Emptied first, so that the three pictures below are the whole history.
    previewer->clearHistory();
    QWidget *page = pageHoldingWindow(previewer, previewer->window());
    previewer->addImage(samplePhoto(320, 240, QColor(40, 90, 160), QColor(240, 190, 90)), QStringLiteral("Merge.Previewer1"));
    previewer->addImage(samplePhoto(360, 240, QColor(30, 120, 80), QColor(220, 230, 120)), QStringLiteral("Target.Previewer2"));
    previewer->addImage(samplePhoto(300, 200, QColor(150, 40, 60), QColor(250, 200, 200)), QStringLiteral("Result.Previewer3"));
    // Counted from zero, 1 is the middle one of three, "Target.Previewer2". It is set after the
    // pictures are added, since the index needs an entry to point to.
    previewer->setIndex(1);
    page->resize(520, 440);
    return page;
}
