#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class QHBoxLayout;
class QVBoxLayout;

namespace platform::appkit {

// A modal message with up to a few buttons, and an optional accessory view under the texts.
// The first button added is the default (Return);
// the one titled as the cancel button (the localised "Cancel" the caller passes, or set with
// setCancelButton) answers Escape. runModal() answers the button's response: firstButton for
// the first one added, then firstButton + 1, and so on.
class Alert : public QDialog {
    Q_OBJECT
public:
    static constexpr int firstButton = 1000;
    enum class Style { Warning, Informational, Critical };

    explicit Alert(QWidget *parent = nullptr);
    ~Alert() override;

    void setMessageText(const QString &text);
    QString messageText() const;
    void setInformativeText(const QString &text);
    QString informativeText() const;
    // Shown between the texts and the buttons. The alert borrows the view: it gives it back,
    // without a parent, when it is destroyed, so the caller may read it afterwards.
    void setAccessoryView(QWidget *view);
    QWidget *accessoryView() const { return m_accessoryView; }
    void setAlertStyle(Style style) { m_style = style; }
    Style alertStyle() const { return m_style; }

    QPushButton *addButton(const QString &title);
    const QList<QPushButton *> &buttons() const { return m_buttons; }
    // The button Escape presses; by default the one whose title is cancelTitle.
    void setCancelButton(QPushButton *button) { m_cancelButton = button; }
    void setCancelTitle(const QString &title) { m_cancelTitle = title; }

    // With no button added, an "OK" button is added first.
    int runModal();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *cancelButton() const;

    QVBoxLayout *m_column;
    QLabel *m_message;
    QLabel *m_informative;
    QHBoxLayout *m_buttonRow;
    QList<QPushButton *> m_buttons;
    QPointer<QWidget> m_accessoryView;
    QPushButton *m_cancelButton = nullptr;
    QString m_cancelTitle = QStringLiteral("Cancel");
    Style m_style = Style::Warning;
};

}  // namespace platform::appkit
