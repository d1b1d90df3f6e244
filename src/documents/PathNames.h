#pragma once

#include <QString>

// Path helpers shared by every subsystem that shows or classifies paths.

// The text after the last "/". The root "/" is its own name, and a path
// without "/" is returned unchanged.
QString ExtractName(const QString& path);

// The text after the last "." of the whole path (a "." in a folder name
// counts when the file name has none); empty when the path has no ".".
QString ExtractExtension(const QString& path);
