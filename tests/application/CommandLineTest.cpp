#include "application/LMCommandLine.h"

#include <gtest/gtest.h>

#include <QDir>

// Documents are taken as given, made absolute against the folder the program was started in;
// "--" lets a document's name start with "-"; an option the program does not know is an error
// that names it.
TEST(CommandLine, ReadsDocumentsAndRefusesUnknownOptions)
{
    const QString here = QDir::currentPath();
    struct Case {
        QStringList arguments;
        QStringList documents;
        QString error;
    };
    const Case cases[] = {
        {{"Quorvanta"}, {}, {}},
        {{"Quorvanta", "Trip.Quorvanta", "/home/me/Other.Quorvanta/Description.plist"},
         {here + "/Trip.Quorvanta", "/home/me/Other.Quorvanta/Description.plist"}, {}},
        {{"Quorvanta", "--", "-odd.Quorvanta"}, {here + "/-odd.Quorvanta"}, {}},
        {{"Quorvanta", "--no-such-option", "Trip.Quorvanta"}, {}, "Unknown option 'no-such-option'."},
        {{"Quorvanta", "-x"}, {}, "Unknown option 'x'."},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.arguments.join(QLatin1Char(' ')).toStdString());
        const LMCommandLine commandLine(test.arguments);
        EXPECT_EQ(commandLine.documents(), test.documents);
        if (test.error.isEmpty())
            EXPECT_TRUE(commandLine.errorText().isEmpty()) << commandLine.errorText().toStdString();
        else
            EXPECT_TRUE(commandLine.errorText().contains(test.error)) << commandLine.errorText().toStdString();
    }
}
