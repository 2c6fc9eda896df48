// The print preview of a page with a bleed around its trim box, with its page buttons, and a
// preview given a damaged file: the missing-document text.
#include "Tessarine/controls/VXControlClasses.h"
#include "Tessarine/controls/VXPDFPrintPreview.h"

#include "platform/appkit/View.h"
#include "platform/controls/Button.h"

#include <QUrl>

namespace {

Tessarine::VXPDFPrintPreview *preview(QWidget *page, const QRect &place, const char *file)
{
    auto *view = new Tessarine::VXPDFPrintPreview(page);
    view->setGeometry(place);
    auto *previous = new platform::controls::Button(QStringLiteral("Previous"), page);
    previous->setGeometry(place.left(), place.bottom() + 10, 100, 28);
    auto *next = new platform::controls::Button(QStringLiteral("Next"), page);
    next->setGeometry(place.right() - 99, place.bottom() + 10, 100, 28);
    view->setPreviousButton(previous);
    view->setNextButton(next);
    view->setUrl(QUrl::fromLocalFile(QStringLiteral(QUORVANTA_PRINT_PREVIEW_FIXTURES "/") + QLatin1String(file)));
    return view;
}

}  // namespace

QWidget *printPreview()
{
    Tessarine::registerControlClasses();
    auto *page = new platform::appkit::View;
    page->resize(620, 440);
    preview(page, QRect(20, 20, 280, 360), "bleed.pdf");
    preview(page, QRect(320, 20, 280, 360), "damaged.pdf");
    return page;
}
