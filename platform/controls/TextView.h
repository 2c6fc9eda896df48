#pragma once

#include <QColor>
#include <QTextEdit>

namespace platform::controls {

// A view of plain or rich text, editable or not, that scrolls its text. The text colour colours
// the whole text, replacing the colours a loaded document carried; the background colour fills
// the view. Rich text is read from HTML or Markdown, and from a package folder holding
// "TXT.html" with its images beside it. With its own undo switched off (setUndoRedoEnabled), the
// view leaves the Undo and Redo keys to its window, whose menu undoes in the window's history.
class TextView : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(QString string READ string WRITE setString)
    Q_PROPERTY(QColor textColor READ textColour WRITE setTextColour)
    Q_PROPERTY(QColor backgroundColor READ backgroundColour WRITE setBackgroundColour)
    Q_PROPERTY(bool editable READ isEditable WRITE setEditable)
public:
    explicit TextView(QWidget *parent = nullptr);

    QString string() const { return toPlainText(); }
    void setString(const QString &text);
    // HTML; the text colour, when set, still wins over the colours it names.
    void setRichText(const QString &html);
    // Answers whether the file could be read; on failure the text stays as it was.
    bool readRTFDFromFile(const QString &path);

    // Invalid means the palette's text colour.
    QColor textColour() const { return m_textColour; }
    void setTextColour(const QColor &colour);
    QColor backgroundColour() const;
    void setBackgroundColour(const QColor &colour);

    bool isEditable() const { return !isReadOnly(); }
    void setEditable(bool editable) { setReadOnly(!editable); }

protected:
    bool event(QEvent *event) override;

private:
    void applyTextColour();

    QColor m_textColour;
};

}  // namespace platform::controls
