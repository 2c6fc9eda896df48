#pragma once

#include "platform/foundation/Bundle.h"

#include <typeinfo>

namespace Tessarine {

// The bundle that holds a class's code: the framework's for the framework's own classes (those in
// namespace Tessarine), the program's for every other class.
const platform::foundation::Bundle &bundleForClass(const std::type_info &type);

template <typename Class>
const platform::foundation::Bundle &bundleForClass()
{
    return bundleForClass(typeid(Class));
}

// The framework's own bundle, the one that holds its colour drag view.
const platform::foundation::Bundle &kQVXBundle();

}  // namespace Tessarine
