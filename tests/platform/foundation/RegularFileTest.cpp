#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringsTable.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

using platform::foundation::PropertyList;
using platform::foundation::StringsTable;

// The readers of files from outside read regular files of a bounded size only: an endless device
// or a named pipe without a writer is refused at once instead of filling the memory or blocking.
TEST(RegularFile, ReadersRefuseAllButRegularFilesWithinTheirLimit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Sparse: larger than any limit without taking the space.
    const QString huge = folder.filePath(QStringLiteral("huge.plist"));
    QFile hugeFile(huge);
    ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly) && hugeFile.resize(qint64(1) << 30));
    hugeFile.close();

    struct Reader {
        const char *name;
        std::function<bool(const QString &, QString *)> read;
    };
    const Reader readers[] = {
        {"property list", [](const QString &path, QString *error) { return PropertyList::readFile(path, error).has_value(); }},
        {"strings table", [](const QString &path, QString *error) { return StringsTable::fromFile(path, error).has_value(); }},
    };
    struct Case {
        QString path;
        const char *reason;
    };
    const Case cases[] = {
        {QStringLiteral("/dev/zero"), "not a regular file"},
        {pipe, "not a regular file"},
        {folder.path(), "not a regular file"},
        {huge, "larger than"},
        {folder.filePath(QStringLiteral("missing")), "No such file"},
    };
    for (const Reader &reader : readers) {
        for (const Case &test : cases) {
            SCOPED_TRACE(std::string(reader.name) + " from " + test.path.toStdString());
            QString error;
            EXPECT_FALSE(reader.read(test.path, &error));
            EXPECT_TRUE(error.contains(QString::fromUtf8(test.reason))) << error.toStdString();
            EXPECT_TRUE(error.contains(test.path)) << error.toStdString();
        }
    }
}
