// The document window of the "Wood Table" template the moment it opens: the package's preview
// over the canvas with the spinner in its middle, while the holders' pictures are on their way.
#include "CanvasPages.h"

#include "application/windows/LMDocument.h"

#include <QCoreApplication>
#include <QWidget>

QWidget *themeLoading()
{
    std::shared_ptr<LMDocument> document = templateDocument(QStringLiteral("Wood Table"));
    if (!document)
        return nullptr;
    QWidget *window = document->window();
    window->show();
    QCoreApplication::processEvents();
    // The screenshot program deletes the window; the document stays until the program ends.
    new std::shared_ptr<LMDocument>(document);
    return window;
}
