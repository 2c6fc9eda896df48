#pragma once

#include "platform/controls/CellControl.h"
#include "platform/controls/Formatter.h"

#include <QPointer>

class QLineEdit;

namespace platform::controls {


class TextFieldCell;

// A one-line text: an editable field or, not editable, a label. Editing reports its steps
// (begins with the first change, changes, ends), and ending it commits the text: through the
// formatter when there is one, which may refuse it — the value then stays as it was, the person's
// text stays in the field for mending, and didFailToFormat carries the formatter's reason.
// A committed change sends the action once (a continuous field also while typing, for text the
// formatter accepts). The value is the formatter's value, or the text itself. A keystroke that
// makes a text the formatter refuses as a partial text is not taken.
class TextField : public CellControl {
    Q_OBJECT
    Q_PROPERTY(QString stringValue READ stringValue WRITE setStringValue)
    Q_PROPERTY(QString placeholderString READ placeholderString WRITE setPlaceholderString)
    Q_PROPERTY(bool editable READ isEditable WRITE setEditable)
    Q_PROPERTY(bool bezeled READ isBezeled WRITE setBezeled)
    Q_PROPERTY(QColor textColor READ textColour WRITE setTextColour)
    Q_PROPERTY(QColor backgroundColor READ backgroundColour WRITE setBackgroundColour)
    Q_PROPERTY(bool drawsBackground READ drawsBackground WRITE setDrawsBackground)
    Q_PROPERTY(bool wraps READ wraps WRITE setWraps)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(QString formatterClass READ formatterClass WRITE setFormatterClass)
public:
    explicit TextField(QWidget *parent = nullptr);
    // A label: not editable, no bezel, no background.
    static TextField *labelWithString(const QString &text, QWidget *parent = nullptr);

    TextFieldCell *textFieldCell() const;

    // The text shown: the formatter's text for the value, or the value's text.
    QString stringValue() const;
    void setStringValue(const QString &text);
    QString placeholderString() const { return m_placeholder; }
    void setPlaceholderString(const QString &placeholder);

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    bool isBezeled() const { return m_bezeled; }
    void setBezeled(bool bezeled);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // Kept by the cell; a field whose cell is no TextFieldCell answers the defaults.
    QColor textColour() const;
    void setTextColour(const QColor &colour);
    QColor backgroundColour() const;
    void setBackgroundColour(const QColor &colour);
    bool drawsBackground() const;
    void setDrawsBackground(bool draws);
    bool wraps() const;
    void setWraps(bool wraps);

    Formatter *formatter() const { return m_formatter; }
    // Takes ownership. A value still held as text is read by the new formatter when it can, and
    // the shown text follows the formatter.
    void setFormatter(Formatter *formatter);
    QString formatterClass() const { return m_formatterClass; }
    void setFormatterClass(const QString &className);

    // Editing.
    bool isEditing() const { return m_editing; }
    // Made on first use (see editor() in the source).
    QLineEdit &editor();
    bool hasEditor() const { return m_editor; }
    // Commits the editor's text as the person would by pressing Return; answers whether it was
    // taken.
    bool endEditing();
    // Drops the editor's text and shows the value again, without committing.
    void abortEditing();
    // The formatter's reason for the last refused text, empty after an accepted one.
    QString lastFormatError() const { return m_lastError; }

signals:
    void textDidBeginEditing();
    void textDidChange();
    void textDidEndEditing();
    void didFailToFormat(const QString &string, const QString &errorDescription);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void edited(const QString &text);
    void showValue();
    void syncEditor();
    bool valueForText(const QString &text, QVariant &value, QString *error) const;

    QLineEdit *m_editor = nullptr;
    QPointer<Formatter> m_formatter;
    QString m_formatterClass;
    QString m_placeholder;
    bool m_editable = true;
    bool m_bezeled = true;
    bool m_editing = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QString m_lastError;
};

}  // namespace platform::controls
