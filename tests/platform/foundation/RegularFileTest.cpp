#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/StringsTable.h"
#include "support/SocketFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

using platform::foundation::PropertyList;
using platform::foundation::RegularFile;
using platform::foundation::StringsTable;

// The readers of files from outside read regular files of a bounded size only: an endless device
// or a named pipe without a writer is refused at once instead of filling the memory or blocking,
// and the reason says what it is instead. A refused copy leaves nothing behind.
TEST(RegularFile, ReadersRefuseAllButRegularFilesWithinTheirLimit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Opening a socket's file fails at once; a reader of the socket would wait for a peer.
    const QString socket = folder.filePath(QStringLiteral("socket"));
    ASSERT_TRUE(testsupport::bindSocketFile(socket));
    // Sparse: larger than any limit without taking the space.
    const QString huge = folder.filePath(QStringLiteral("huge.plist"));
    QFile hugeFile(huge);
    ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly) && hugeFile.resize(qint64(1) << 30));
    hugeFile.close();
    const QString copy = folder.filePath(QStringLiteral("copy"));

    struct Reader {
        const char *name;
        std::function<bool(const QString &, QString *)> read;
        bool hasLimit;      // refuses files larger than its limit
        bool namesThePath;  // the reason names the file
    };
    const Reader readers[] = {
        {"property list", [](const QString &path, QString *error) { return PropertyList::readFile(path, error).has_value(); },
         true, true},
        {"strings table", [](const QString &path, QString *error) { return StringsTable::fromFile(path, error).has_value(); },
         true, true},
        {"opening", [](const QString &path, QString *error) {
             QFile file(path);
             return RegularFile::open(file, error);
         }, false, false},
        {"checking", [](const QString &path, QString *error) { return RegularFile::isRegular(path, error); }, false, false},
        {"copying", [&copy](const QString &path, QString *error) {
             QFile::remove(copy);
             const bool copied = RegularFile::copy(path, copy, error);
             return copied || QFileInfo::exists(copy);
         }, false, false},
    };
    struct Case {
        QString path;
        const char *reason;
        bool tooLarge;
    };
    const Case cases[] = {
        {QStringLiteral("/dev/zero"), "a device, not a regular file", false},
        {pipe, "a named pipe, not a regular file", false},
        {folder.path(), "a folder, not a regular file", false},
        {huge, "larger than", true},
        {folder.filePath(QStringLiteral("missing")), "No such file", false},
    };
    for (const Reader &reader : readers) {
        for (const Case &test : cases) {
            if (test.tooLarge && !reader.hasLimit)
                continue;
            SCOPED_TRACE(std::string(reader.name) + " from " + test.path.toStdString());
            QString error;
            EXPECT_FALSE(reader.read(test.path, &error));
            EXPECT_TRUE(error.contains(QString::fromUtf8(test.reason))) << error.toStdString();
            EXPECT_TRUE(!reader.namesThePath || error.contains(test.path)) << error.toStdString();
        }
        // A socket's file cannot be opened; checked without opening, it is named for what it is.
        SCOPED_TRACE(std::string(reader.name) + " from a socket");
        QString error;
        EXPECT_FALSE(reader.read(socket, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("No such device or address")) || error.contains(QStringLiteral("a socket, not")))
            << error.toStdString();
    }
}
