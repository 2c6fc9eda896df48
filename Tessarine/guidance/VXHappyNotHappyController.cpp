/*
 * Hands out one shared controller, made on the first call and never deleted, so references to it
 * stay valid.
 */
#include "Tessarine/guidance/VXHappyNotHappyController.h"

namespace Tessarine {

VXHappyNotHappyController &VXHappyNotHappyController::shared()
{
    static VXHappyNotHappyController *controller = new VXHappyNotHappyController;
    return *controller;
}

void VXHappyNotHappyController::registerAppStart(QWidget *)
{
}

}  // namespace Tessarine
