#pragma once

#include <QByteArray>
#include <QString>

namespace QVXExtension {

// Lower-case hexadecimal text, two digits per byte, high half first.
QString hexString(const QByteArray &data);

}  // namespace QVXExtension
