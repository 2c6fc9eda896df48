#pragma once

#include <QString>

// How a theme asks its owner for the names it shows and gives to exported files.
class LMNameProvider {
public:
    virtual ~LMNameProvider() = default;
    virtual QString fileBaseName() const = 0;
    virtual QString displayName() const = 0;
};
