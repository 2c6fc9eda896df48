#include "ScreenshotPage.h"

// The pages. Each is a function in its own file under pages/; add a line here for a new one.
QWidget *controlsGallery();
QWidget *documentWindow();
QWidget *containersGallery();
QWidget *paletteColours();
QWidget *panelsGallery();
QWidget *iconGridPage();
QWidget *stackAndImageViewPage();

const std::vector<ScreenshotPage> &screenshotPages()
{
    static const std::vector<ScreenshotPage> pages = {
        {QStringLiteral("controls"), &controlsGallery},
        {QStringLiteral("document-window"), &documentWindow},
        {QStringLiteral("containers"), &containersGallery},
        {QStringLiteral("palette-colours"), &paletteColours},
        {QStringLiteral("panels"), &panelsGallery},
        {QStringLiteral("icon-grid"), &iconGridPage},
        {QStringLiteral("stack-and-image-views"), &stackAndImageViewPage},
    };
    return pages;
}
