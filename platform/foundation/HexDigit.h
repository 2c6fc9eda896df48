#pragma once

namespace platform::foundation {

// The value of a hexadecimal digit of either case; -1 for any other character.
constexpr int hexDigitValue(char32_t code)
{
    if (code >= '0' && code <= '9')
        return int(code - '0');
    if (code >= 'a' && code <= 'f')
        return int(code - 'a' + 10);
    if (code >= 'A' && code <= 'F')
        return int(code - 'A' + 10);
    return -1;
}

}  // namespace platform::foundation
