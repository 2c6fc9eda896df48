/*
 * Answers each question by asking QPrinterInfo anew, keeping no list of its own.
 */
#include "platform/appkit/PrintSystem.h"

#include <QPrinterInfo>

namespace platform::appkit {

QString PrintSystem::currentPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

QStringList PrintSystem::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

bool PrintSystem::printerSupportsDuplex(const QString &name)
{
    if (name.isEmpty() || !printerNames().contains(name))
        return false;
    const QList<QPrinter::DuplexMode> modes = QPrinterInfo::printerInfo(name).supportedDuplexModes();
    // One two-sided mode of the three is enough; a printer listing only DuplexNone gives false.
    return modes.contains(QPrinter::DuplexShortSide) || modes.contains(QPrinter::DuplexLongSide) ||
           modes.contains(QPrinter::DuplexAuto);
}

}  // namespace platform::appkit
