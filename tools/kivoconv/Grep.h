#pragma once

// `kivoconv grep`: the folder search on the command line.

#include "CommandLine.h"

#include <cstdio>

// Runs the search the command describes, printing to `out` and naming
// unreadable files on `err`. Returns the exit status: 0 with hits, 1
// without, 2 on an error.
int RunGrep(const Command& command, std::FILE* out, std::FILE* err);
