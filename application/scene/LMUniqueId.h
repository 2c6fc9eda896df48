#pragma once

#include <QString>

// Names that are unique for the life of the process (a placed holder names its image layer with
// one). Names are decimal numbers, never reused and never stored; the first is "2".
class LMUniqueId {
public:
    static QString nextIdName();
};
