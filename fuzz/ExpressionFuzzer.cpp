// Parses any text as an expression. A text either throws a parse error or gives a tree whose
// printed form parses again to the same printed form.
#include "Tessarine/expressions/VXExpressionParser.h"
#include "Tessarine/expressions/VXVariableSet.h"
#include "Tessarine/expressions/VXVariableValue.h"
#include "fuzz/RunFolder.h"
#include "platform/foundation/LogCapture.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Variables over value records, so that trees name them and print them by name.
std::shared_ptr<Tessarine::VXVariableSet> fuzzVariables()
{
    auto set = Tessarine::VXVariableSet::make();
    for (const char* name : {"a", "b", "x", "sin"})
        set->appendVariableNamed(QString::fromLatin1(name), std::make_shared<Tessarine::VXVariableValue>(0.5));
    return set;
}

} // namespace

// Whatever the code under test writes stays in the run's own folder (see RunFolder.h).
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::keepWritesInRunFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto variables = fuzzVariables();
    static platform::foundation::LogCapture quiet; // division warnings would flood the output
    quiet.clear();

    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    Tessarine::VXExpressionPointer tree;
    try {
        tree = Tessarine::VXExpressionParser(text, variables).expression();
    } catch (const Tessarine::VXExpressionParseError& error) {
        (void)error.message();
        return 0;
    }
    tree->value();
    const QString printed = tree->stringDescription();
    try {
        const Tessarine::VXExpressionPointer again = Tessarine::VXExpressionParser(printed, variables).expression();
        if (again->stringDescription() != printed)
            std::abort();
    } catch (const Tessarine::VXExpressionParseError&) {
        std::abort();
    }
    return 0;
}
