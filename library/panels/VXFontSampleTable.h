#pragma once

#include "platform/controls/TableView.h"

// A one-column table whose rows are styled texts (platform::appkit::AttributedString values of
// the data source), each drawn in its own fonts and cut with "…" at the right: a list of fonts
// shows every name in its face. A row whose value is plain text is drawn in the table's font.
class VXFontSampleTable : public platform::controls::TableView {
    Q_OBJECT
public:
    explicit VXFontSampleTable(QWidget *parent = nullptr);

protected:
    void drawRow(QPainter &painter, int row, const QRectF &rect, const QColor &textColour) override;
};
