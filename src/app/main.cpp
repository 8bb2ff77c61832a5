#include "app/program/LynvaleMain.h"

#if defined(__SANITIZE_ADDRESS__)
// The browser engine (a prebuilt Chromium) frees some of its objects with a size that
// differs from their allocation; in a sanitizer build that would end the program when a
// web view closes.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

int main(int argc, char** argv) { return LynvaleMain(argc, argv); }
