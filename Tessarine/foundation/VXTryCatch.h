#pragma once

#include <exception>
#include <functional>

// Runs the try block; an exception of the standard exception family raised in it (the
// framework's VXError included) goes to the catch block and the call returns normally. Anything
// else thrown is raised again unchanged, as is an exception thrown by the catch block itself.
// Exported unmangled for hosts of the framework.
extern "C" void VXTryCatch(const std::function<void()>& tryBlock,
    const std::function<void(const std::exception&)>& catchBlock);
