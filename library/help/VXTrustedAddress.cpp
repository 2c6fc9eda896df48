/*
 * Accepts https with a non-empty host, and http only for a numeric loopback host.
 */
#include "library/help/VXTrustedAddress.h"

#include <QHostAddress>

bool VXIsTrustedAddress(const QUrl &url)
{
    if (url.scheme() == QLatin1String("https"))
        return !url.host().isEmpty();
    return url.scheme() == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}
