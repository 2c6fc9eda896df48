#pragma once

#include "platform/controls/Formatter.h"
#include "platform/controls/PopUpButton.h"
#include "platform/controls/TextField.h"

#include <QPointer>

namespace Tessarine {

// A pop-up whose title area is an editable text field: the user picks a value from the menu or
// types one. Either way the title, the selected item, the field's text and the bound model value
// ("selectedValue") end up the same, and the action is sent. A continuous button commits while
// typing, replacing the item its round of editing added rather than adding one per keystroke.
class VXComboButton : public platform::controls::PopUpButton {
    Q_OBJECT
    Q_PROPERTY(QString stringValue READ stringValue WRITE setStringValue)
    Q_PROPERTY(QString formatterClass READ formatterClass WRITE setFormatterClass)
public:
    explicit VXComboButton(QWidget *parent = nullptr);
    VXComboButton(bool pullsDown, QWidget *parent = nullptr);

    platform::controls::TextField &textField() const { return *m_textField; }
    bool isActionFromTextField() const { return m_isActionFromTextField; }

    // The formatter of the typed text, and of the numbers set by value; the field owns it.
    platform::controls::Formatter *formatter() const { return m_textField->formatter(); }
    void setFormatter(platform::controls::Formatter *formatter) { m_textField->setFormatter(formatter); }
    QString formatterClass() const { return m_textField->formatterClass(); }
    void setFormatterClass(const QString &className) { m_textField->setFormatterClass(className); }

    // The model property that receives each typed value (the binding "selectedValue").
    void bindSelectedValue(QObject *model, const QByteArray &property);

    // The base operations, then the field shows the selected title.
    void selectItemAtIndex(int index);
    void selectItem(QAction *item);
    void selectItemWithTitle(const QString &title);
    bool selectItemWithTag(qint64 tag);
    void setTitle(const QString &title) override;

    // The field's text, as typed even before it is committed.
    QString stringValue() const { return m_textField->stringValue(); }
    void setStringValue(const QString &text);
    double doubleValue() const { return stringValue().toDouble(); }
    void setDoubleValue(double value);
    qint64 integerValue() const { return stringValue().toLongLong(); }
    void setIntegerValue(qint64 value);

    void setEnabled(bool enabled);
    bool sendAction() override;
    void awakeFromNib() override;

    // The field's place in the button, in view coordinates.
    QRectF textFieldFrame() const;

protected:
    void drawRect(QPainter &painter, const QRectF &dirtyRect) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    // The formatter's text for the number, else its default form.
    void setTitleForNumber(const QVariant &number, const QString &defaultForm);
    void installTextField();
    void commitTypedText();
    void textDidEndEditing();

    QPointer<platform::controls::TextField> m_textField;
    bool m_isActionFromTextField = false;
    QPointer<QObject> m_boundModel;
    QByteArray m_boundProperty;
    // The item this round of editing added, replaced by the next commit of the same round.
    QPointer<QAction> m_itemAddedWhileEditing;
};

}  // namespace Tessarine
