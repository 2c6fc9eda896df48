/*
 * Keeps one record for each window in a shared table: begin() adds it, end() takes it out, and
 * attached() looks it up.
 */
#include "platform/appkit/Sheets.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace platform::appkit::Sheets {

namespace {

struct Shown {
    QPointer<QWidget> sheet;
    std::function<void()> completion;
    QMetaObject::Connection forget;
};

QHash<const QWidget *, Shown> &shownSheets()
{
    static QHash<const QWidget *, Shown> sheets;
    return sheets;
}

}  // namespace

void begin(QWidget *window, QWidget *sheet, std::function<void()> completion)
{
    if (!window || !sheet)
        return;
    // The earlier sheet's completion runs here, before the new sheet is recorded.
    end(window);
    if (sheet->parentWidget() != window)
        sheet->setParent(window, Qt::Sheet);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->adjustSize();
    // Centres the sheet: a 300 wide sheet on an 800 wide window starts 250 from its left edge.
    const QPoint top = window->mapToGlobal(QPoint((window->width() - sheet->width()) / 2, 0));
    sheet->move(top);
    // A sheet destroyed while shown is forgotten.
    const auto forget = QObject::connect(sheet, &QObject::destroyed, window, [window] { shownSheets().remove(window); });
    shownSheets().insert(window, {sheet, std::move(completion), forget});
    sheet->show();
}

void end(QWidget *window)
{
    // Taken out before the completion runs, so a completion may begin another sheet on this window
    // without losing its record.
    const Shown shown = shownSheets().take(window);
    if (!shown.sheet && !shown.completion)
        return;
    // Otherwise destroying this sheet later would remove the record of its successor.
    QObject::disconnect(shown.forget);
    if (shown.sheet)
        shown.sheet->hide();
    if (shown.completion)
        shown.completion();
}

QWidget *attached(const QWidget *window)
{
    const auto found = shownSheets().constFind(window);
    return found == shownSheets().constEnd() ? nullptr : found->sheet.data();
}

}  // namespace platform::appkit::Sheets
