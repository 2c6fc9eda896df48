#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;
class VXProgress;

// One row of the progress window: the task's title, its bar, its status text and the button
// that cancels it, opens its result or tells its failure. Follows every change of its record.
class VXProgressRowView : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 54;

    explicit VXProgressRowView(VXProgress *progress, QWidget *parent = nullptr);

    VXProgress *progress() const { return m_progress; }
    QToolButton *button() const { return m_button; }

private:
    void refresh();

    QPointer<VXProgress> m_progress;
    QLabel *m_title;
    QProgressBar *m_bar;
    QLabel *m_status;
    QToolButton *m_button;
};
