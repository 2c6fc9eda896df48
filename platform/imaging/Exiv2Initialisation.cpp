#include "platform/imaging/Exiv2Initialisation.h"

#include "platform/foundation/Log.h"

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace platform::imaging {

namespace {

void forwardToLog(int level, const char *message)
{
    QString text = QString::fromUtf8(message).trimmed();
    if (level >= Exiv2::LogMsg::error)
        platform::foundation::Log::error(QStringLiteral("Exiv2: ") + text);
    else
        platform::foundation::Log::warning(QStringLiteral("Exiv2: ") + text);
}

}  // namespace

void initialiseExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize();
        Exiv2::enableBMFF(true);  // HEIC metadata, where the library was built with it
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::error);
        Exiv2::LogMsg::setHandler(forwardToLog);
    });
}

}  // namespace platform::imaging
