#pragma once

#include "support/TestData.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QUrl>

// Small files written by the tests into their own temporary folders.
namespace helptest {

inline QString writeFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QUrl urlOf(const QString &path) { return QUrl::fromLocalFile(path); }

// A fixture file of this program's tests (CTest sets the folder).
inline QString dataFile(const QString &relativePath)
{
    return QString::fromLocal8Bit(qgetenv("QUORVANTA_TEST_DATA")) + QLatin1Char('/') + relativePath;
}

// The dialogue of language-samples.txt by language code.
inline QHash<QString, QString> languageSamples()
{
    QHash<QString, QString> samples;
    const QByteArray file = readFile(testsupport::testDataPath(QStringLiteral("language-samples.txt")));
    for (const QString &line : QString::fromUtf8(file).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            samples.insert(line.section(u'\t', 0, 0), line.section(u'\t', 1));
    }
    return samples;
}

// A fixture archive of the tests' data.
inline QString archive(const char *name)
{
    return dataFile(QStringLiteral("archives/") + QString::fromLatin1(name));
}

}  // namespace helptest
