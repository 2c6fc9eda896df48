#pragma once

#include <QUrl>

#include <functional>

class QObject;

namespace platform::foundation {

// Hands an address to the desktop's opener (xdg-open), as its one argument and never through a
// shell, and answers whether it was opened once the opener has ended: not when the opener cannot
// start, nor when it ends in failure, as it does where no browser is set up. The main thread goes
// on meanwhile; the answer comes on it, and never once `context` is gone. An address that is not
// absolute (one that could pass for an option) is not handed on, and is answered as not opened.
class WebAddressOpener {
public:
    using Answer = std::function<void(bool opened)>;
    static void open(const QUrl &address, const QObject *context, Answer answer);
};

}  // namespace platform::foundation
