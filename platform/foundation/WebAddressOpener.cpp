/*
 * Starts xdg-open for an address and reports through a callback how it ended. An unusable address
 * is answered through the main queue; otherwise one of two signal handlers on the process answers
 * and then deletes it. Both are connected before start(), since a failure to start may be
 * signalled from within it.
 */
#include "platform/foundation/WebAddressOpener.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProcess>

#include <utility>

namespace platform::foundation {

void WebAddressOpener::open(const QUrl &address, const QObject *context, Answer answer)
{
    const QPointer<const QObject> guard(context);
    // A cleared guard alone cannot tell a context that has gone from one never given; without a
    // context the answer comes regardless.
    const bool guarded = context != nullptr;
    // Answered once, and only while whoever asked is still there.
    auto answerOnce = [guard, guarded, answer = std::move(answer)](bool opened) mutable {
        if (!answer || (guarded && !guard))
            return;
        const Answer given = std::exchange(answer, {});
        given(opened);
    };
    if (!address.isValid() || address.isRelative()) {
        Log::warning(QStringLiteral("not an address to open: ") + address.toString());
        MainQueue::async([answerOnce]() mutable { answerOnce(false); });
        return;
    }
    // The program owns the opener while it runs: a browser the opener waits for keeps it running.
    auto *opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({address.toString(QUrl::FullyEncoded)});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, address, answerOnce](QProcess::ProcessError error) mutable {
        // A crash is followed by finished, which answers; after FailedToStart no finished comes,
        // so only one of the two handlers answers.
        if (error != QProcess::FailedToStart)
            return;
        Log::warning(QStringLiteral("no opener started for ") + address.toString() + QStringLiteral(": ") + opener->errorString());
        answerOnce(false);
        opener->deleteLater();
    });
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, address, answerOnce](int status, QProcess::ExitStatus exit) mutable {
                         // Status 0 counts only with a normal exit, as a crashed process has no
                         // meaningful exit status.
                         const bool opened = exit == QProcess::NormalExit && status == 0;
                         if (!opened)
                             Log::warning(QStringLiteral("the opener did not open %1 (status %2)").arg(address.toString()).arg(status));
                         answerOnce(opened);
                         opener->deleteLater();
                     });
    opener->start();
}

}  // namespace platform::foundation
