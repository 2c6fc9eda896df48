#pragma once

#include <QObject>
#include <QString>

class QSplitter;

namespace platform::controls {

// Keeps the last pane of a splitter at the width (or height) the person gave it: when the
// splitter grows or shrinks the other panes take the difference, and the length the person
// dragged the divider to is kept in the user defaults under the given key, for the next window
// and the next run. Lives as long as its splitter.
class SplitterMemory : public QObject {
    Q_OBJECT
public:
    // The last pane starts at the remembered length, else at defaultLength.
    static SplitterMemory *attach(QSplitter *splitter, const QString &defaultsKey, int defaultLength);

    int rememberedLength() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SplitterMemory(QSplitter *splitter, const QString &defaultsKey, int defaultLength);
    void applyRememberedLength();

    QSplitter *m_splitter;
    QString m_key;
    int m_defaultLength;
};

}  // namespace platform::controls
