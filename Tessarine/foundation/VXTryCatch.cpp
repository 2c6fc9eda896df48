#include "Tessarine/foundation/VXTryCatch.h"

extern "C" void VXTryCatch(const std::function<void()>& tryBlock,
    const std::function<void(const std::exception&)>& catchBlock)
{
    try {
        tryBlock();
    } catch (const std::exception& exception) {
        catchBlock(exception);
    }
}
