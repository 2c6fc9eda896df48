#pragma once

#include <QObject>

// Close's key (Ctrl+W) in a progress window that stands over a document window, as an export's
// does while it runs: the document window's Close item takes it, as in the document window
// itself, so closing asks what it always asks instead of being lost in the progress window.
class LMCloseKey : public QObject {
public:
    explicit LMCloseKey(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
