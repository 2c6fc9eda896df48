/*
 * Passes 0 to the openable entry base, then sets title and content.
 */
#include "application/export/LMExportEntryView.h"

LMExportEntryView::LMExportEntryView(const QString &name, QWidget *content, QWidget *parent)
    : VXOpenableListEntryView(std::uint64_t{0}, parent)
{
    setTitle(name);
    setContentView(content);
}
