#include "platform/appkit/DocumentError.h"

#include "platform/appkit/DocumentPresenter.h"

namespace platform::appkit {

DocumentError DocumentError::make(Code code, const QString &messageKey, const QString &reason)
{
    // The program localises these titles in its "Controls" table, where its own alerts about
    // documents take theirs, so both read alike.
    return DocumentError{documentDomain, code, DocumentPresenter::localized(messageKey), reason};
}

DocumentError DocumentError::cannotOpen(const QString &reason, Code code)
{
    return make(code, QStringLiteral("Cannot open document"), reason);
}

DocumentError DocumentError::cannotSave(const QString &reason)
{
    return make(writeFailed, QStringLiteral("Cannot save document"), reason);
}

DocumentError DocumentError::ofDocument(const QString &name) const
{
    if (domain != documentDomain || (code != readFailed && code != writeFailed))
        return *this;
    DocumentError told = *this;
    const QString message = code == readFailed ? QStringLiteral("The document “%1” could not be opened.")
                                               : QStringLiteral("The document “%1” could not be saved.");
    told.description = DocumentPresenter::localized(message).arg(name);
    return told;
}

}  // namespace platform::appkit
