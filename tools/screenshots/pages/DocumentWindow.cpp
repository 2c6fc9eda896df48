// The document window of a theme made from the blank widescreen template, with an image holder
// and a text holder in its list.
#include "application/LMDocument.h"
#include "application/LMThemeController.h"

#include <QWidget>

QWidget *documentWindow()
{
    std::shared_ptr<LMDocument> document =
        LMDocument::documentWithTemplate(LMThemeController::blankWidescreenTemplate(), nullptr);
    if (!document)
        return nullptr;
    LMThemeController &theme = *document->theme();
    theme.addPlaceHolderWithSettings({{QStringLiteral("image.name"), QStringLiteral("NoImage")}}, theme.loadBundle());
    theme.addPlaceHolderWithSettings({{QStringLiteral("text"), QStringLiteral("Summer")}}, theme.loadBundle());
    document->makeWindows();
    QWidget *window = document->window();
    window->resize(1100, 720);
    // The screenshot program deletes the window; the document stays until the program ends.
    new std::shared_ptr<LMDocument>(document);
    return window;
}
