#include "library/help/VXEncodingChooser.h"

#include "library/help/TextFile.h"
#include "platform/foundation/Bundle.h"

using platform::foundation::Bundle;

VXEncodingChooser &VXEncodingChooser::sharedEncodingChooser()
{
    static VXEncodingChooser *chooser = [] {
        auto *shared = new VXEncodingChooser;
        for (const QString &path : Bundle::main().pathsForResources(QStringLiteral("encoding"), QStringLiteral("Encodings")))
            shared->addEncodingTester(VXEncodingTester::encodingTesterFor(path));
        return shared;
    }();
    return *chooser;
}

void VXEncodingChooser::addEncodingTester(std::shared_ptr<VXEncodingTester> tester)
{
    if (tester)
        m_testers.append(std::move(tester));
}

VXEncodingChooser::Choice VXEncodingChooser::bestTester(const QString &path) const
{
    Choice best;
    for (const std::shared_ptr<VXEncodingTester> &tester : m_testers) {
        const double score = tester->testFile(path);
        if (score > 0.0 && score > best.score)
            best = {tester, score};
    }
    return best;
}

std::optional<QString> VXEncodingChooser::contentOfFile(const QString &path, double ratio,
                                                        std::optional<TextFileError> *error) const
{
    const Choice best = bestTester(path);
    const quint64 encoding = best.tester ? best.tester->stringEncoding() : 0;
    std::optional<QString> text = TextFile::read(path, encoding);
    if (text && double(text->size()) * ratio < best.score)
        return text;
    if (error && !*error)
        *error = TextFileError{TextFileError::readInapplicableStringEncoding, path, encoding, {}};
    return std::nullopt;
}

std::shared_ptr<VXEncodingTester> VXEncodingChooser::chooseEncodingFor(const QString &path) const
{
    return bestTester(path).tester;
}
