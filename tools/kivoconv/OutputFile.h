#pragma once

// Writing kivoconv's output so that a failure never damages what was there.

#include <string>
#include <string_view>

// Writes bytes to the output named on the command line; empty or "-" is
// standard output. A regular file (or a name that does not exist yet) is
// written as the editor saves: to a temporary file beside it, synced to disk
// and renamed over it only when every write succeeded, so a failure leaves
// the old file as it was; it keeps the old file's mode, owner, group and
// extended attributes. A hard-linked file is rewritten in place, its space
// reserved first, so that every name sees the new bytes. A symbolic link is
// followed and the file it points to is replaced, or created when it does
// not exist yet. An existing output that is no regular file (a named pipe, a
// device) is written into directly. On failure returns false and error says
// why, with the system's reason.
bool WriteOutput(const std::string& name, std::string_view bytes, std::string& error);
