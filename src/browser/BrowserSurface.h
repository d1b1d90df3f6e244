#pragma once

class QWidget;

// Makes the top-level window of `parent` ready for the browser before the
// window is first shown (see the .cpp): adds a never-shown OpenGL widget
// under `parent` and returns it, or nullptr where OpenGL is not available.
QWidget* AddBrowserSurface(QWidget* parent);
