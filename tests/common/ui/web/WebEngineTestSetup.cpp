// Set-up of every browser test executable (linked into each as an object, so that it is kept).
#include "foundation/ui/WebBrowserRoutines.h"

#include <QCoreApplication>

// What the program's main does before the application object exists (the shared test
// main creates it): shared OpenGL contexts for the browser engine, and the scheme of
// the HTML pages.
namespace {
const bool KSetUp = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    RegisterHtmlPageScheme();
    return true;
}();
}

// The browser engine (a prebuilt Chromium) trips two sanitizer checks in its own code:
// sized deletes that do not match their allocation, and objects it keeps until the
// process ends. These executables hold only the browser tests, so both are switched off
// there and nowhere else; everything else the sanitizers check stays on.
extern "C" {
const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
// The engine also leaves fontconfig's configuration to the end of the process.
const char* __lsan_default_suppressions() { return "leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n"; }
}
