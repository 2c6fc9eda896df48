#include "platform/foundation/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::foundation {

namespace {

int signalPipe[2] = {-1, -1};
// The first termination signal received; 0 before one.
volatile sig_atomic_t pendingSignal = 0;
// How long the event loop has to quit once asked, in seconds.
constexpr unsigned quitGrace = 10;
// How long the ending after that has to finish.
constexpr unsigned teardownGrace = 60;

// Ends the process as the pending signal's own default action does.
void endBySignal(int signalNumber)
{
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void endByPendingSignal(int)
{
    endBySignal(pendingSignal);
}

// Only async-signal-safe work here: the event loop reads the byte and quits. A main thread
// that is stuck would never read it: the alarm, or a second signal, ends the program then.
void writeSignalByte(int signalNumber)
{
    if (pendingSignal != 0) {
        endBySignal(signalNumber);
        return;
    }
    pendingSignal = signalNumber;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
    ::alarm(quitGrace);
}

}  // namespace

void quitApplicationOnTerminationSignals()
{
    if (signalPipe[0] != -1 || QCoreApplication::instance() == nullptr)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t readCount = ::read(signalPipe[1], &byte, 1);
        // The main thread answers: the ending that follows is given longer to close its work.
        ::alarm(teardownGrace);
        // Not quit(): that first asks every window to close, and a document window that asks
        // its questions or refuses would keep a logout waiting.
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = writeSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signalNumber, &action, nullptr);
    struct sigaction ending = {};
    ending.sa_handler = endByPendingSignal;
    sigemptyset(&ending.sa_mask);
    ::sigaction(SIGALRM, &ending, nullptr);
}

}  // namespace platform::foundation
