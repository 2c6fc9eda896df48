#pragma once

#include "platform/controls/TableView.h"

// A one-column table whose rows are styled texts (platform::appkit::AttributedString values of
// the data source), each drawn in its own fonts: a list of fonts shows every name in its face.
// A row whose value is plain text is drawn as the platform's table draws it.
class VXFontSampleTable : public platform::controls::TableView {
    Q_OBJECT
public:
    explicit VXFontSampleTable(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
