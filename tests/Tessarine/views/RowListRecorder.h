#pragma once

#include "Tessarine/views/VXListRowView.h"
#include "Tessarine/views/VXListViewController.h"
#include "Tessarine/views/VXListViewControllerEditableDelegate.h"
#include "Tessarine/views/VXListViewControllerRowDelegate.h"
#include "platform/foundation/Clock.h"

#include <QObject>
#include <QStringList>

namespace testsupport {

// Writes down every report of a row list, with the clock's time, as "time report row [numbers]".
// Rows are known by their object names.
class RowListRecorder : public QObject,
                        public Tessarine::VXListViewControllerDelegate,
                        public Tessarine::VXListViewControllerEditableDelegate,
                        public Tessarine::VXListViewControllerRowDelegate {
public:
    bool canSelect = true;
    QStringList reports;
    // One line, for readable comparisons.
    std::string text() const { return reports.join(QStringLiteral(" | ")).toStdString(); }
    double start = 0;

    bool listCanSelectRow(Tessarine::VXListViewController *, Tessarine::VXListRowView *row) override
    {
        note("canSelect", row);
        return canSelect;
    }
    void listDidSelectRow(Tessarine::VXListViewController *, Tessarine::VXListRowView *row) override { note("select", row); }
    void listDidDeselectRow(Tessarine::VXListViewController *, Tessarine::VXListRowView *row) override { note("deselect", row); }
    void listDidInsertRow(Tessarine::VXListViewController *, Tessarine::VXListRowView *row, int index) override
    {
        note("insert", row, QString::number(index));
    }
    void listDidRemoveRow(Tessarine::VXListViewController *, Tessarine::VXListRowView *row, int index) override
    {
        note("remove", row, QString::number(index));
    }
    void listDidMoveRow(Tessarine::VXListViewController *, Tessarine::VXListRowView *row, int from, int to) override
    {
        note("move", row, QStringLiteral("%1 %2").arg(from).arg(to));
    }
    void listDidMark(Tessarine::VXListViewController *, bool marked, Tessarine::VXListRowView *row) override
    {
        note("mark", row, marked ? QStringLiteral("on") : QStringLiteral("off"));
    }
    void listDidOpenRow(Tessarine::VXListViewController *, Tessarine::VXListRowView *row) override { note("open", row); }
    void listDidCloseRow(Tessarine::VXListViewController *, Tessarine::VXListRowView *row) override { note("close", row); }

private:
    void note(const char *what, Tessarine::VXListRowView *row, const QString &numbers = {})
    {
        const double t = platform::foundation::Clock::current().now() - start;
        QString line = QStringLiteral("%1 %2 %3").arg(t, 0, 'f', 1).arg(QString::fromLatin1(what), row->objectName());
        if (!numbers.isEmpty())
            line += QLatin1Char(' ') + numbers;
        reports << line;
    }
};

}  // namespace testsupport
