#pragma once

#include "platform/controls/TextField.h"

// A text field that announces when it gives up the keyboard focus, so that its owner (a list row
// editing a name, say) can end the edit. Losing focus to a pop-up or with the whole window is not
// giving it up: the field keeps it within its window.
class VXTextField : public platform::controls::TextField {
    Q_OBJECT
public:
    explicit VXTextField(QWidget *parent = nullptr);

    // Posted on the default centre with the field as object.
    static QString resignFirstResponderNotification() { return QStringLiteral("VXResignFirstResponder"); }

    // Commits the edit; a field whose formatter refuses the text keeps the focus and posts
    // nothing. Answers whether the field gave the focus up.
    virtual bool resignFirstResponder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
