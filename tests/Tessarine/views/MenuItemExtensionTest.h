#pragma once

#include "Tessarine/views/MenuItemValidation.h"

#include "platform/appkit/View.h"

#include <QObject>

// A target that validates menu items by a fixed answer and counts the questions.
class Validator : public QObject, public Tessarine::MenuItemValidation {
public:
    explicit Validator(bool answer) : answer(answer) {}
    bool validateMenuItem(QAction *) override { return ++asked, answer; }
    bool answer;
    int asked = 0;
};

// A responder that performs "paste:" and validates every item.
class Paster : public platform::appkit::View, public Tessarine::MenuItemValidation {
public:
    Paster() { setCommandHandler(QStringLiteral("paste:"), [](QObject *) {}); }
    bool validateMenuItem(QAction *) override { return true; }
};
