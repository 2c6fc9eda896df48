#pragma once

#include <QString>
#include <QVariantMap>

namespace Tessarine {

// A filter applied to every page of a PDF document while the document is rewritten. The desktop
// system's colour filters have no form here, so the one filter is the identity: the pages are
// copied unchanged, each with its five page boxes.
class QuartzFilter {
public:
    // Writes the pages of the PDF file `in` through the filter into a new PDF file `out`, with
    // the metadata's texts ("Title", "Author", …) as the document information. True when the
    // output was written; otherwise (the input is no PDF, it has no page, the output cannot be
    // written) false, and nothing is left at `out`.
    bool apply(const QString& in, const QString& out, const QVariantMap& metadata = {}) const;
};

} // namespace Tessarine
