#pragma once

#include "platform/appkit/Control.h"

#include <QColor>
#include <QLineEdit>
#include <QPointer>

#include <optional>

namespace platform::controls {

// A list of rows in one column, drawn from a data source: only the rows in sight are drawn, and
// no row is a widget of its own. The table is as tall as its rows, so that it scrolls as a scroll
// view's document. A click selects a row when the delegate allows it (a click below the rows
// clears the selection); a double click on a row sends doubleAction. A row can be edited in place
// in code: Return stores the text through the data source, Escape leaves the row as it was.
class TableView : public appkit::Control {
    Q_OBJECT
    Q_PROPERTY(double rowHeight READ rowHeight WRITE setRowHeight)
    Q_PROPERTY(QString doubleAction READ doubleAction WRITE setDoubleAction)
public:
    class DataSource {
    public:
        virtual ~DataSource() = default;
        virtual int numberOfRows(const TableView &table) const = 0;
        virtual QVariant objectValue(const TableView &table, int row) const = 0;
        // Edited text of a row; ignored unless overridden.
        virtual void setObjectValue(TableView &table, const QVariant &value, int row) {}
    };
    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual bool shouldSelectRow(TableView &table, int row) { return true; }
        virtual void selectionDidChange(TableView &table) {}
        // A text colour for the row instead of the palette's.
        virtual std::optional<QColor> textColor(const TableView &table, int row) { return std::nullopt; }
        virtual void didEndEditing(TableView &table, int row) {}
    };

    explicit TableView(QWidget *parent = nullptr);

    DataSource *dataSource() const { return m_source; }
    void setDataSource(DataSource *source) { m_source = source; reloadData(); }
    void setDelegate(Delegate *delegate) { m_delegate = delegate; }

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    QString doubleAction() const { return m_doubleAction; }
    void setDoubleAction(const QString &action) { m_doubleAction = action; }
    // The selection colour; the palette's highlight when invalid.
    QColor selectionColor() const { return m_selectionColor; }
    void setSelectionColor(const QColor &colour);

    int numberOfRows() const;
    // Reads the row count again and redraws; the selection is kept while its row still exists.
    void reloadData();
    // -1 when nothing is selected.
    int selectedRow() const { return m_selectedRow; }
    // Selects in code, without asking the delegate; -1 clears. Tells the delegate of a change.
    void selectRow(int row);
    int clickedRow() const { return m_clickedRow; }
    QRectF rectOfRow(int row) const;
    // -1 below the rows.
    int rowAtPoint(const QPointF &point) const;

    void editRow(int row);
    bool isEditing() const { return m_editor != nullptr; }
    // Closes the row editor, giving its text to the data source when asked.
    void endEditing(bool store);

    QSize sizeHint() const override;

protected:
    // Draws the rows in the exposed rectangle straight onto the widget: a long table is never
    // drawn whole into an image.
    void paintEvent(QPaintEvent *event) override;
    // Draws a row's value inside its margins, over the selection when it is selected.
    virtual void drawRow(QPainter &painter, int row, const QRectF &rect, const QColor &textColour);
    void mouseDown(const appkit::Event &event) override;
    // Up, Down, Page Up, Page Down, Home and End move the selection; letters select the next row
    // whose text starts with what was typed; Return and Space send doubleAction.
    void keyDown(const appkit::Event &event, QKeyEvent *qtEvent) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitHeight();
    // Selects the row when the delegate allows it, and brings it into sight.
    void selectByKeys(int row);
    // The row's text as typed letters match it.
    QString rowText(int row) const;
    // The first row from `from` on, round the end, whose text starts with the typed letters.
    int rowStartingWith(const QString &typed, int from) const;

    DataSource *m_source = nullptr;
    Delegate *m_delegate = nullptr;
    double m_rowHeight = 20;
    QString m_doubleAction;
    QColor m_selectionColor;
    int m_rowCount = 0;
    int m_selectedRow = -1;
    int m_clickedRow = -1;
    QPointer<QLineEdit> m_editor;
    int m_editedRow = -1;
    // Letters typed in quick succession, matched as one beginning.
    QString m_typed;
    qint64 m_typedAt = 0;
};

}  // namespace platform::controls
