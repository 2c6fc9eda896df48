#pragma once

#include <QString>
#include <QtGlobal>

// Why a text file could not be read or written, with the platform's file error codes.
struct TextFileError {
    enum Code {
        readUnknown = 256,
        readNoSuchFile = 260,
        readInapplicableStringEncoding = 261,
        writeUnknown = 512,
        writeInapplicableStringEncoding = 517,
    };

    int code = readUnknown;
    QString path;
    // The string encoding tried, when the encoding was the reason.
    quint64 encoding = 0;
    // The system's own explanation, when it gave one.
    QString reason;

    QString description() const;
};
