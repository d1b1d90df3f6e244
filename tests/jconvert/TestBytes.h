#pragma once

#include "jconvert/JConvert.h"

#include <initializer_list>
#include <string>

// A byte string written as a list of byte values.
inline std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

inline std::string Bytes(BytePair pair)
{
    return Bytes({pair[0], pair[1]});
}
