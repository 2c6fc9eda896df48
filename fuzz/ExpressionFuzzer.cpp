// Parses any text as an expression. A text either throws a parse error or gives a tree whose
// printed form parses again to the same printed form.
#include "Tessarine/expressions/VXExpressionParser.h"
#include "Tessarine/expressions/VXVariableValue.h"
#include "platform/foundation/LogCapture.h"

#include <QHash>

#include <cstdint>
#include <cstdlib>

namespace {

class FuzzVariables : public Tessarine::VXVariableByName {
public:
    FuzzVariables()
    {
        for (const char* name : {"a", "b", "x", "sin"})
            m_variables.insert(QString::fromLatin1(name), std::make_shared<Tessarine::VXVariableValue>(0.5));
    }
    Tessarine::VXExpressionPointer operator[](const QString& name) const override { return m_variables.value(name); }

private:
    QHash<QString, Tessarine::VXExpressionPointer> m_variables;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto variables = std::make_shared<FuzzVariables>();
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
