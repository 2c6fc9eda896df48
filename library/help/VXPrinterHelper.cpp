/*
 * Answers questions about printers by name: the current printer and duplex support come from the
 * print system, the lookup from Qt's list, and an unknown name is refused before duplex is asked
 * about.
 */
#include "library/help/VXPrinterHelper.h"

#include "platform/appkit/PrintSystem.h"

QString VXPrinterHelper::currentPrinterName()
{
    return platform::appkit::PrintSystem::currentPrinterName();
}

QPrinterInfo VXPrinterHelper::printerByName(const QString &name)
{
    for (const QPrinterInfo &printer : QPrinterInfo::availablePrinters()) {
        if (printer.printerName().compare(name, Qt::CaseSensitive) == 0)
            return printer;
    }
    return {};
}

bool VXPrinterHelper::printerSupportsDuplex(const QString &name)
{
    if (printerByName(name).isNull())
        return false;
    return platform::appkit::PrintSystem::printerSupportsDuplex(name);
}
