#pragma once

#include "library/interface/VXViewController.h"

#include "library/views/VX3PartImageView.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStringList>

#include <functional>

// A strip with a busy indicator and a message that slides down from the top edge of a window's
// content while at least one activity runs, and back up when the last one ends. Activities are
// told apart by their messages; the strip shows the latest one still running.
class VXActivityPanel : public VXViewController {
    Q_OBJECT
public:
    static constexpr double slideDuration = 0.6;

    explicit VXActivityPanel(QObject *parent = nullptr);

    const QStringList &activities() const { return m_activities; }
    double xLocation() const { return m_xLocation; }
    void setXLocation(double x) { m_xLocation = x; }
    QWidget *window() const { return m_window; }
    // Places the strip, hidden above the content's top edge, in the window.
    void setWindow(QWidget *window);

    // The block runs once the strip is in sight, or on a later pass when it already is (or when
    // no window holds it: then nothing is recorded).
    void startActivity(const QString &message, std::function<void()> block = {});
    // Ends every activity with this message.
    void stopActivity(const QString &message);

    void animatePanelIn(std::function<void()> block);
    void animatePaneOut();

    QProgressBar *progressIndicator() const { return m_progressIndicator; }
    QLabel *messageTF() const { return m_messageTF; }
    VX3PartImageView *panel() const { return m_panel; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void slide(double y, std::function<void()> completion);

    QStringList m_activities;
    double m_xLocation = 0;
    QPointer<QWidget> m_window;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QLabel> m_messageTF;
    QPointer<VX3PartImageView> m_panel;
};
