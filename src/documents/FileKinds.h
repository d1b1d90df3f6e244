#pragma once

#include <QString>

// What a file's extension means for opening it.

// The status message refusing a picture or program ("! graphic file",
// "! executable file"), or an empty string when the file may be opened. The
// extension is compared exactly as written: "BMP" is not refused.
QString RefusalFor(const QString& extension);

// The colouring chosen for a file by its extension, letter case ignored.
enum class Colouring { Html, Pascal, Php, Perl, Tml, Other };
Colouring ColouringFor(const QString& extension);

// Whether choosing that colouring disables the link-colouring button (the
// link colours would fight with the language's own).
bool DisablesLinkButton(Colouring colouring);
