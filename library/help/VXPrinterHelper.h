#pragma once

#include <QPrinterInfo>
#include <QString>

// Questions about the printers the system's printing service knows. Names are compared exactly
// (a difference in case is another printer).
class VXPrinterHelper {
public:
    VXPrinterHelper() = delete;

    // Empty when there is no current printer.
    static QString currentPrinterName();
    // The first printer of the local service with exactly that name; a null QPrinterInfo
    // (isNull()) when none has it.
    static QPrinterInfo printerByName(const QString &name);
    // False for a name no printer has.
    static bool printerSupportsDuplex(const QString &name);
};
