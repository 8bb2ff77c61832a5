#pragma once
// Memory the heap has freed goes back to the system, where the C library keeps it
// otherwise (after a large read or write that left the heap's top in use).

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

inline void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
