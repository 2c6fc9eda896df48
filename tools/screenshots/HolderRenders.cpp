/*
 * Alternates event handling with waits on busy renderers until the given time is up.
 */
#include "HolderRenders.h"

#include "application/LMBasicImageholderView.h"
#include "application/LMTextureRenderer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

void waitForHolderRenders(const std::vector<LMBasicImageholderView *> &holders, int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    // Checked between rounds only: the last round, with its 20 ms sleep, can end past the limit.
    while (waited.elapsed() < milliseconds) {
        QCoreApplication::processEvents();
        for (LMBasicImageholderView *holder : holders)
            if (holder->renderer().isBusy())
                holder->waitForRender();
        QThread::msleep(20);
    }
}
