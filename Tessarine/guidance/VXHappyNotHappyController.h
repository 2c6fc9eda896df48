#pragma once

#include "platform/controls/WindowController.h"

namespace Tessarine {

// The entry of a rate-the-program prompt; so far it defines only the names of its user defaults.
class VXHappyNotHappyController : public platform::controls::WindowController {
    Q_OBJECT
public:
    static VXHappyNotHappyController &shared();

    // Counts nothing yet: the prompt behind the keys is not defined.
    static void registerAppStart(QWidget *window);

    const QString kVXRateUsHasRatedKey = QStringLiteral("rate.ratedVersion");
    const QString kVXRateUsNeverAskKey = QStringLiteral("rate.neverAsk");
    const QString kVXRateUsTimesStartedKey = QStringLiteral("rate.timesStarted");

private:
    VXHappyNotHappyController() = default;
};

}  // namespace Tessarine
