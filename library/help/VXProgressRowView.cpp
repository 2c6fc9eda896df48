/*
 * Shows one task record as a small grid of title, bar, status text and button. The constructor
 * connects the record's change signals to refresh, which reads all shown values again whichever of
 * them changed. A click goes straight to the record's progressAction, so the row itself decides
 * nothing about the task.
 */
#include "library/help/VXProgressRowView.h"

#include "library/help/VXProgress.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

VXProgressRowView::VXProgressRowView(VXProgress *progress, QWidget *parent)
    : QWidget(parent)
    , m_progress(progress)
    , m_title(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_status(new QLabel(this))
    , m_button(new QToolButton(this))
{
    // The same constant spaces the rows in the controller's rebuildRows, so the two must stay
    // equal or rows would overlap.
    setFixedHeight(rowHeight);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(10, 4, 10, 4);
    layout->setVerticalSpacing(2);
    layout->addWidget(m_title, 0, 0);
    layout->addWidget(m_bar, 1, 0);
    layout->addWidget(m_status, 2, 0);
    layout->addWidget(m_button, 1, 1);
    m_bar->setRange(0, 10000);
    m_bar->setTextVisible(false);
    m_bar->setMaximumHeight(10);
    QFont small = m_status->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_status->setFont(small);
    m_button->setAutoRaise(true);
    m_button->setFixedSize(22, 22);
    connect(m_button, &QToolButton::clicked, progress, &VXProgress::progressAction);
    // One loop can connect them all because the signals share one signature; a signal with other
    // parameters needs its own connect.
    for (auto change : {&VXProgress::titleChanged, &VXProgress::progressChanged, &VXProgress::statusChanged,
                        &VXProgress::statusMessageChanged, &VXProgress::indeterminateChanged,
                        &VXProgress::cancelableChanged})
        connect(progress, change, this, &VXProgressRowView::refresh);
    refresh();
}

void VXProgressRowView::refresh()
{
    // The record is held weakly: once it is gone, the row keeps its last texts.
    if (!m_progress)
        return;
    m_title->setText(m_progress->title());
    // A bar without a maximum runs without showing an amount.
    m_bar->setMaximum(m_progress->indeterminate() && m_progress->status() == VXProgress::InProgress ? 0 : 10000);
    // The bar counts in ten-thousandths, so a value of 0.25 becomes 2500.
    m_bar->setValue(int(m_progress->progressBarValue() * 10000));
    m_status->setText(m_progress->statusMessage());
    m_button->setText(m_progress->buttonTitle());
    m_button->setFont(m_progress->buttonFont());
    m_button->setEnabled(m_progress->cancelable());
}
