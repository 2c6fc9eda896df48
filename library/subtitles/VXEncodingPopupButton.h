#pragma once

#include "platform/controls/PopUpButton.h"

#include <QRectF>
#include <QString>

// A pop-up button offering the program's text encodings in the order of the encoding table, with
// a separator where the table has one. Each item's tag is its encoding's number, so items that
// share a number are one choice: picking either selects the first of them. Choosing an item sends
// the button's action to its target. Interface files make it by its class name once
// registerInterfaceClass() has run.
class VXEncodingPopupButton : public platform::controls::PopUpButton {
    Q_OBJECT
public:
    // Also the form made from interface files.
    explicit VXEncodingPopupButton(QWidget *parent = nullptr);
    explicit VXEncodingPopupButton(const QRectF &frame, QWidget *parent = nullptr);

    static void registerInterfaceClass();

    // Rebuilds the items from the encoding table; the first one is selected.
    void setupButton();
    // What choosing an item does: selects the first item with its tag and sends the action.
    void entrySelected(QAction *item);

    // The selected item's tag.
    quint64 selectedEncoding() const;
    // An encoding no item offers leaves the selection as it was.
    void selectItemWithEncoding(quint64 encoding);

protected:
    void itemChosen(QAction *item) override;
};
