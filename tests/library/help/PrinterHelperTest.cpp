/*
 * Looks printers up by name and asks whether they print on both sides. Unknown names must give a
 * null printer and no duplex; the rest relies on the queues of the private CUPS server and is
 * skipped when that is down.
 */
#include "PrivateCupsServer.h"

#include "library/help/VXPrinterHelper.h"

#include <gtest/gtest.h>

TEST(PrinterHelper, UnknownNamesGiveNothing)
{
    // The last name differs from the queue "Duplexer" only in its case, so it is unknown even
    // while the private server runs.
    for (const QString &name : {QString(), QStringLiteral("No Such Printer \u00e9"), QStringLiteral("duplexer")}) {
        EXPECT_TRUE(VXPrinterHelper::printerByName(name).isNull()) << name.toStdString();
        EXPECT_FALSE(VXPrinterHelper::printerSupportsDuplex(name)) << name.toStdString();
    }
}

TEST(PrinterHelper, QueuesOfThePrivateServer)
{
    if (!PrivateCupsServer::isRunning())
        GTEST_SKIP() << "no private CUPS server could be started here";
    // The server's setup makes this queue the default.
    EXPECT_EQ(VXPrinterHelper::currentPrinterName(), QStringLiteral("Simplex"));
    const QPrinterInfo duplexer = VXPrinterHelper::printerByName(QStringLiteral("Duplexer"));
    ASSERT_FALSE(duplexer.isNull());
    EXPECT_EQ(duplexer.printerName(), QStringLiteral("Duplexer"));
    EXPECT_TRUE(VXPrinterHelper::printerSupportsDuplex(QStringLiteral("Duplexer")));
    EXPECT_FALSE(VXPrinterHelper::printerSupportsDuplex(QStringLiteral("Simplex")));
    // Names are compared exactly.
    EXPECT_TRUE(VXPrinterHelper::printerByName(QStringLiteral("DUPLEXER")).isNull());
    EXPECT_FALSE(VXPrinterHelper::printerSupportsDuplex(QStringLiteral("duplexer")));
}
