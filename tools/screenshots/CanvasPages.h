#pragma once

#include <memory>
#include <vector>

class LMBasicImageholderView;
class LMDocument;
class LMCanvasView;
class LMThemeController;
class QString;
class QWidget;

// A window of 960 x 640 filled by a canvas of ratio 1.5, whose environment outlives the window
// (the program ends after its pages). The window is the page; the canvas is returned.
LMCanvasView *canvasPage(QWidget *&window);

// Lets the holders' pictures arrive from their render threads for a while, so a page shows them.
void waitForHolderRenders(const std::vector<LMBasicImageholderView *> &holders, int milliseconds = 1500);

// Waits for every render the theme's canvas and holders started, so that none lands after the
// page changed their pictures or after the picture is taken.
void waitForThemeTextures(LMThemeController &theme);

// A new document of the shipped template in its window, the holder list 340 points wide.
std::shared_ptr<LMDocument> templateDocument(const QString &name);
