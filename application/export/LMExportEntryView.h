#pragma once

#include "library/browsers/VXOpenableListEntryView.h"

#include <QString>

// An entry of the export panel's list that opens to show one kind of export: the name as its
// title, the kind's settings as its content, no buttons of its own.
class LMExportEntryView : public VXOpenableListEntryView {
    Q_OBJECT
public:
    LMExportEntryView(const QString &name, QWidget *content, QWidget *parent = nullptr);
};
