#pragma once

#include "platform/appkit/Control.h"

#include <QRectF>
#include <QString>

class QComboBox;

// A pop-up button offering the program's text encodings in the order of the encoding table, with
// a separator where the table has one. Each item's tag is its encoding's number, so items that
// share a number are one choice: picking either selects the first of them. The button's value is
// the selected encoding; choosing an item sends the button's action to its target.
class VXEncodingPopupButton : public platform::appkit::Control {
    Q_OBJECT
public:
    // Also the form made from interface files.
    explicit VXEncodingPopupButton(QWidget *parent = nullptr);
    explicit VXEncodingPopupButton(const QRectF &frame, QWidget *parent = nullptr);

    // Rebuilds the items from the encoding table; the first one is selected.
    void setupButton();
    void addItemWithTitle(const QString &title, quint64 tag);
    // What choosing the item at the index does: selects the item with its tag and sends the action.
    void entrySelected(int index);

    quint64 selectedEncoding() const;
    // An encoding no item offers leaves the selection as it was.
    void selectItemWithEncoding(quint64 encoding);

    // The menu as the person sees it.
    QComboBox &menu() const { return *m_menu; }

private:
    void showSelection(quint64 encoding);

    QComboBox *m_menu;
};
