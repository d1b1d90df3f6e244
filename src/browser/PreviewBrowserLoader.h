#pragma once

#include "browser/PreviewBrowser.h"

#include <QString>

// Finds the function that makes preview browsers: one linked into the
// program (UseLinkedPreviewBrowser), else the web engine's library, looked
// for beside the program and where it is installed.
class PreviewBrowserLoader
{
public:
    // The library's file name.
    static constexpr const char* kLibraryName = "kivoedit-preview.so";

    // Makes a browser, loading the library the first time. On failure
    // returns nullptr and sets `error` to a message naming the reason.
    static PreviewBrowser* Make(
        QWidget* parent, PreviewBrowserEvents* events, QObject* receiver, QString& error);

    // For programs that link the web engine in (the tests): browsers come
    // from `maker` and no library is loaded.
    static void UseLinkedPreviewBrowser(PreviewBrowserMaker maker);

    // Loads the library from `path` alone; returns the maker or nullptr
    // with `error` set.
    static PreviewBrowserMaker LoadFrom(const QString& path, QString& error);

    // Where the library is looked for, in order.
    static QStringList Candidates();
};
