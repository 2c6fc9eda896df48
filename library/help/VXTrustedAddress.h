#pragma once

#include <QUrl>

// Whether pages and movies may be fetched from the address: over https, or over plain http from
// this machine only (a local server).
bool VXIsTrustedAddress(const QUrl &url);
