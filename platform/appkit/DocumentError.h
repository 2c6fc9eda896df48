#pragma once

#include <QString>

namespace platform::appkit {

// Why a document could not be opened, saved, reverted or printed, as a value handed back to the
// caller. The description is the alert's message and the reason its informative text, both
// ready to show (localised by whoever made the error).
struct DocumentError {
    QString domain;
    int code = 0;
    QString description;
    QString reason;

    // The domain of the errors the document machinery makes itself.
    static inline const QString documentDomain = QStringLiteral("DocumentErrorDomain");
    enum Code { readFailed = 1, writeFailed = 2, notFound = 3, unknownType = 4, cancelled = 5, printFailed = 6 };

    // Made by the machinery: the message localised through the main bundle's "Controls" table,
    // the reason as given.
    static DocumentError make(Code code, const QString &messageKey, const QString &reason);
    // "Cannot open document" with the reason.
    static DocumentError cannotOpen(const QString &reason, Code code = readFailed);
    // "Cannot save document" with the reason.
    static DocumentError cannotSave(const QString &reason);

    // The same failure told of the named document: a failed read or write says "The document
    // “Trip” could not be opened." or "… could not be saved." as its message; others are kept.
    DocumentError ofDocument(const QString &name) const;

    bool isCancellation() const { return domain == documentDomain && code == cancelled; }
};

}  // namespace platform::appkit
