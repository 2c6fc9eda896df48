#pragma once

#include <QObject>

// Quit's key (Ctrl+Q) in the program's windows that carry no menu bar, such as the tips, the
// preferences and the about box: the menu bar's Quit item takes it in the others.
class LMQuitKey : public QObject {
public:
    explicit LMQuitKey(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
