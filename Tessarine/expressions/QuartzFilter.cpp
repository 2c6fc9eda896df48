#include "Tessarine/expressions/QuartzFilter.h"

#include <QFile>
#include <QSaveFile>

// This code uses no PointerHolder, only std::shared_ptr.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>

namespace Tessarine {

namespace {

// Every box a page has, read through the fallbacks of the PDF format (a missing crop box is the
// media box, a missing bleed, trim or art box the crop box), so the copy holds all five.
void copyPageBoxes(QPDFPageObjectHelper& source, QPDFPageObjectHelper& copy)
{
    QPDFObjectHandle dictionary = copy.getObjectHandle();
    dictionary.replaceKey("/MediaBox", source.getMediaBox().shallowCopy());
    dictionary.replaceKey("/CropBox", source.getCropBox().shallowCopy());
    dictionary.replaceKey("/BleedBox", source.getBleedBox().shallowCopy());
    dictionary.replaceKey("/TrimBox", source.getTrimBox().shallowCopy());
    dictionary.replaceKey("/ArtBox", source.getArtBox().shallowCopy());
}

// Texts become entries of the information dictionary under their key; keys that are no plain
// name and values that are no text are left out.
void setDocumentInformation(QPDF& document, const QVariantMap& metadata)
{
    QPDFObjectHandle information = QPDFObjectHandle::newDictionary();
    for (auto entry = metadata.cbegin(); entry != metadata.cend(); ++entry) {
        const QString& key = entry.key();
        const bool plainName = !key.isEmpty()
            && std::all_of(key.begin(), key.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
        if (!plainName || entry.value().typeId() != QMetaType::QString)
            continue;
        information.replaceKey("/" + key.toStdString(),
                               QPDFObjectHandle::newUnicodeString(entry.value().toString().toStdString()));
    }
    document.getTrailer().replaceKey("/Info", document.makeIndirectObject(information));
}

} // namespace

bool QuartzFilter::apply(const QString& in, const QString& out, const QVariantMap& metadata) const
{
    try {
        QPDF source;
        source.setSuppressWarnings(true);
        source.processFile(QFile::encodeName(in).constData());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(source).getAllPages();
        if (pages.empty())
            return false;

        QPDF result;
        result.emptyPDF();
        QPDFPageDocumentHelper resultPages(result);
        for (QPDFPageObjectHelper& page : pages) {
            resultPages.addPage(page, false);
            QPDFPageObjectHelper copy = resultPages.getAllPages().back();
            copyPageBoxes(page, copy);
        }
        setDocumentInformation(result, metadata);

        QPDFWriter writer(result);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();

        // Written whole or not at all.
        QSaveFile file(out);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(reinterpret_cast<const char*>(bytes->getBuffer()), qint64(bytes->getSize()));
        return file.commit();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Tessarine
