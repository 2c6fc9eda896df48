#include "ScreenshotPage.h"

// The pages. Each is a function in its own file under pages/; add a line here for a new one.
QWidget *controlsGallery();
QWidget *documentWindow();
QWidget *documentWindowToolbarClosed();
QWidget *preferencesWindow();
QWidget *containersGallery();
QWidget *paletteColours();
QWidget *panelsGallery();
QWidget *handlesGallery();
QWidget *slidersAndWellsGallery();
QWidget *windowOverlays();
QWidget *visualGuide();
QWidget *framelessWindow();
QWidget *tabStrips();
QWidget *rowList();
QWidget *interfaceKitGallery();
QWidget *colourControlsGallery();
QWidget *tiltedCanvas();
QWidget *holderEditing();
QWidget *iconGridPage();
QWidget *stackAndImageViewPage();
QWidget *accessoryTextAndWindowPicture();
QWidget *dropBadge();
QWidget *textHolders();
QWidget *smallViews();
QWidget *effectInterfaceGallery();
QWidget *animatedList();
QWidget *holderList();
QWidget *vectorDrawings();
QWidget *colourPickers();
QWidget *paletteColourViews();
QWidget *snapGuides();
QWidget *overlayAndDropZone();
QWidget *settingsPanels();
QWidget *layerButtonsGallery();
QWidget *gradientStopEditor();
QWidget *colourSwatches();
QWidget *photoFilters();
QWidget *frameEditOverlay();
QWidget *materialBuilderPage();

const std::vector<ScreenshotPage> &screenshotPages()
{
    static const std::vector<ScreenshotPage> pages = {
        {QStringLiteral("controls"), &controlsGallery},
        {QStringLiteral("document-window"), &documentWindow},
        {QStringLiteral("document-window-toolbar-closed"), &documentWindowToolbarClosed},
        {QStringLiteral("preferences"), &preferencesWindow},
        {QStringLiteral("containers"), &containersGallery},
        {QStringLiteral("palette-colours"), &paletteColours},
        {QStringLiteral("panels"), &panelsGallery},
        {QStringLiteral("handles"), &handlesGallery},
        {QStringLiteral("sliders-wells"), &slidersAndWellsGallery},
        {QStringLiteral("window-overlays"), &windowOverlays},
        {QStringLiteral("visual-guide"), &visualGuide},
        {QStringLiteral("frameless-window"), &framelessWindow},
        {QStringLiteral("tab-strips"), &tabStrips},
        {QStringLiteral("row-list"), &rowList},
        {QStringLiteral("interface-kit"), &interfaceKitGallery},
        {QStringLiteral("colour-controls"), &colourControlsGallery},
        {QStringLiteral("tilted-canvas"), &tiltedCanvas},
        {QStringLiteral("holder-editing"), &holderEditing},
        {QStringLiteral("icon-grid"), &iconGridPage},
        {QStringLiteral("stack-and-image-views"), &stackAndImageViewPage},
        {QStringLiteral("accessory-text-window-picture"), &accessoryTextAndWindowPicture},
        {QStringLiteral("drop-badge"), &dropBadge},
        {QStringLiteral("text-holders"), &textHolders},
        {QStringLiteral("small-views"), &smallViews},
        {QStringLiteral("effect-interface"), &effectInterfaceGallery},
        {QStringLiteral("animated-list"), &animatedList},
        {QStringLiteral("holder-list"), &holderList},
        {QStringLiteral("vector-drawings"), &vectorDrawings},
        {QStringLiteral("colour-pickers"), &colourPickers},
        {QStringLiteral("palette-colour-views"), &paletteColourViews},
        {QStringLiteral("snap-guides"), &snapGuides},
        {QStringLiteral("overlay-and-drop-zone"), &overlayAndDropZone},
        {QStringLiteral("settings-panels"), &settingsPanels},
        {QStringLiteral("layer-buttons"), &layerButtonsGallery},
        {QStringLiteral("gradient-stop-editor"), &gradientStopEditor},
        {QStringLiteral("colour-swatches"), &colourSwatches},
        {QStringLiteral("photo-filters"), &photoFilters},
        {QStringLiteral("frame-edit-overlay"), &frameEditOverlay},
        {QStringLiteral("material-builder"), &materialBuilderPage},
    };
    return pages;
}
