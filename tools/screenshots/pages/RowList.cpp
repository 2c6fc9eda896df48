// The framework's row list: an open (selected) row, closed rows, a marked row and a row lifted by
// its grip, as the export drawer and the theme panel show them. Rows keep their fixed light look
// in both appearances.
#include "Tessarine/views/VXColorDragView.h"
#include "Tessarine/views/VXListHeaderView.h"
#include "Tessarine/views/VXListRowView.h"
#include "Tessarine/views/VXListViewController.h"
#include "Tessarine/views/ViewClasses.h"
#include "platform/controls/StackView.h"
#include "platform/controls/TextField.h"
#include "platform/foundation/Clock.h"

#include <QApplication>
#include <QLabel>

using namespace Tessarine;

namespace {

VXListRowView *exampleRow(const QString &title, const QString &subtitle, const QString &body)
{
    auto *content = new QLabel(body);
    content->setMargin(12);
    content->setWordWrap(true);
    content->setMinimumHeight(60);
    QPalette fixedText = content->palette();
    fixedText.setColor(QPalette::WindowText, Qt::black);
    content->setPalette(fixedText);
    VXListRowView *row = VXListRowView::clickableRow(content, nullptr);
    row->header()->titleLabel()->setStringValue(title);
    row->header()->subtitleLabel()->setStringValue(subtitle);
    return row;
}

}  // namespace

QWidget *rowList()
{
    registerViewClasses();
    // The list's animations are run to their end on a clock of our own before the picture.
    static platform::foundation::ManualClock clock(1000);
    platform::foundation::Clock::setCurrent(&clock);

    auto *window = new QWidget;
    window->resize(360, 420);
    auto *stack = new platform::controls::StackView(window);
    stack->setGeometry(0, 0, 360, 420);
    stack->setSpacing(1);
    auto *list = new VXListViewController(window);
    list->setView(stack);

    list->addRow(exampleRow("JPEG, full size", "3000 × 2000 pixels", "Quality 90 %, sRGB, with the document's metadata."));
    list->addRow(exampleRow("JPEG, web", "1200 × 800 pixels", "Quality 75 %."));
    list->addRow(exampleRow("Print", "A4, 300 dpi", "Bleed 3 mm."));
    list->addRow(exampleRow("Preview", "600 × 400 pixels", "Quality 60 %."));
    list->setSelectedRow(list->at(0));
    list->toggleMarkWithRow(list->at(2));
    for (int step = 1; step <= 20; ++step) {
        clock.setNow(1000 + step * 0.05);
        QApplication::processEvents();
    }

    // The window as tall as the rows, with room below for the lifted row.
    window->resize(360, stack->sizeHint().height() + 20);
    stack->setGeometry(window->rect());
    stack->layoutViews();

    // The last row held by its grip and carried a little downward.
    VXListRowView *lifted = list->at(3);
    list->rowDrag(lifted, lifted->dragView(), static_cast<int>(VXColorDragView::Phase::began));
    if (QLabel *snapshot = list->liftedSnapshot())
        snapshot->move(snapshot->pos() + QPoint(6, 14));
    platform::foundation::Clock::setCurrent(nullptr);
    return window;
}
