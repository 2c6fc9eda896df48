// The template chooser: the shipped templates in the grid, the blank 3:2 template selected and
// previewed (picture, title, ratio, description, holder list with its check mark) and two recent
// documents piled beside it.
#include "application/LMDocumentController.h"
#include "application/LMTemplatePreviewController.h"
#include "application/LMTemplateWindowController.h"

#include "platform/foundation/Bundle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

QWidget *templateChooser()
{
    // Made once, as the program makes it at launch: it localises the holder words.
    static LMDocumentController *controller = [] {
        auto *made = new LMDocumentController;
        made->awakeFromNib();
        return made;
    }();
    auto *chooser = new LMTemplateWindowController(controller);
    QWidget *window = chooser->window();
    if (!window)
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(980, 640);
    window->show();
    for (const char *recent : {"Blank - Widescreen", "Blank - iPad"})
        chooser->addRecentURL(*platform::foundation::Bundle::main().pathForResource(QString::fromLatin1(recent),
                                                                                   QStringLiteral("Quorvanta")));
    for (const QString &path : LMTemplateWindowController::templatePackages()) {
        if (QFileInfo(path).completeBaseName() == QStringLiteral("Blank - Classical"))
            chooser->selectURL(path);
    }
    chooser->selectedPreview()->setVisible(true, 0);
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
    return window;
}
