#pragma once

#include <QString>
#include <QStringList>

namespace platform::appkit {

// What the system's printing service knows about its printers. On a machine without printers
// (or without a print service) every answer is empty or false.
class PrintSystem {
public:
    PrintSystem() = delete;

    // The printer printing goes to unless another is chosen; empty when there is none.
    static QString currentPrinterName();
    static QStringList printerNames();
    // True when the named printer can print on both sides of the paper; false for an unknown name.
    static bool printerSupportsDuplex(const QString &name);
};

}  // namespace platform::appkit
