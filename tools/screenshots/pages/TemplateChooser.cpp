// The template chooser: the shipped templates in the grid, the blank 3:2 template selected and
// previewed (picture, title, ratio, description, holder list with its check mark) and two recent
// documents piled beside it; once more with the keyboard on the Open button, which shows its ring.
#include "application/windows/LMDocumentController.h"
#include "application/windows/LMTemplatePreviewController.h"
#include "application/windows/LMTemplateWindowController.h"

#include "library/browsers/VXGridItem.h"
#include "library/browsers/VXStackView.h"
#include "library/foundation/ImageLoading.h"
#include "library/resources/BundleImageLookup.h"
#include "platform/foundation/Bundle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>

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
    // The recent documents' previews are read off the main thread: the page waits for them (at
    // most the time the chooser gives them).
    // The stand-in as the chooser holds it: no larger than it draws it.
    const QImage standIn = QVXExtension::fittedWithin(QVXExtension::applicationImageNamed(QStringLiteral("NoPreview.jpg")),
                                                      chooser->itemPreviewPixels());
    const auto previewsShown = [chooser, &standIn] {
        const QList<VXGridItem *> items = chooser->stackView()->gridItems();
        return std::none_of(items.begin(), items.end(), [&standIn](const VXGridItem *item) { return item->image() == standIn; });
    };
    QElapsedTimer waited;
    waited.start();
    while (!previewsShown() && waited.elapsed() < LMTemplateWindowController::recentPreviewSeconds * 1000) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    // The grid moves its items to their places in an animation of its own: the page waits it out.
    const auto layoutSettled = [chooser] { return !chooser->gridViewController()->layoutPending(); };
    waited.restart();
    while (waited.elapsed() < 1000 || (!layoutSettled() && waited.elapsed() < 5000)) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return window;
}

QWidget *templateChooserKeyboardOnOpen()
{
    QWidget *window = templateChooser();
    auto *open = window ? window->findChild<QWidget *>(QStringLiteral("openButton")) : nullptr;
    if (!open)
        return window;
    // Once the page is shown, as the Tab key from the grid would.
    QTimer::singleShot(0, open, [open] {
        open->window()->activateWindow();
        open->setFocus(Qt::TabFocusReason);
    });
    return window;
}
