#include "Tessarine/foundation/ClassBundle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

using platform::foundation::Bundle;

namespace Tessarine {

namespace {

std::string readableName(const std::type_info &type)
{
    int status = 0;
    const std::unique_ptr<char, void (*)(void *)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace

const Bundle &bundleForClass(const std::type_info &type)
{
    const std::string name = readableName(type);
    const std::string frameworkNamespace = "Tessarine::";
    return name.compare(0, frameworkNamespace.size(), frameworkNamespace) == 0 ? Bundle::framework() : Bundle::main();
}

const Bundle &kQVXBundle()
{
    // The colour drag view is a framework class, and every framework class lives in this bundle.
    return Bundle::framework();
}

}  // namespace Tessarine
