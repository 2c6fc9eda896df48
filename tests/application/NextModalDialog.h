#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>

namespace applicationtest {

// Answers the next dialog of the class that is shown, as a person does once it is on the screen:
// `answer` runs inside the dialog's own event loop, once the dialog is the active window.
// `shown` says whether one was shown.
template <typename Dialog>
class NextModalDialog : public QObject {
public:
    explicit NextModalDialog(std::function<void(Dialog *)> answer) : m_answer(std::move(answer))
    {
        qApp->installEventFilter(this);
    }
    ~NextModalDialog() override { qApp->removeEventFilter(this); }

    bool shown() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<Dialog *>(watched);
        if (!m_shown && dialog && event->type() == QEvent::Show && dialog->isWindow()) {
            m_shown = true;
            // The person answers once the dialog has come to the front and has the keyboard.
            auto *waiting = new QTimer(dialog);
            waiting->setInterval(0);
            connect(waiting, &QTimer::timeout, dialog, [this, dialog, waiting] {
                if (!dialog->isActiveWindow())
                    return;
                waiting->stop();
                waiting->deleteLater();
                m_answer(dialog);
            });
            waiting->start();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(Dialog *)> m_answer;
    bool m_shown = false;
};

}  // namespace applicationtest
