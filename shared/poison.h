// Memory that the program's own pools hold but no record uses, marked for
// AddressSanitizer: a read or write of it is reported as a use after free.
// Without the sanitizer both calls do nothing.
#pragma once

#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VDECK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(VDECK_ASAN)
#define VDECK_ASAN 1
#endif
#ifdef VDECK_ASAN
#include <sanitizer/asan_interface.h>
#endif

inline void PoisonMemory(void* p, size_t n) {
#ifdef VDECK_ASAN
    ASAN_POISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n;
#endif
}

inline void UnpoisonMemory(void* p, size_t n) {
#ifdef VDECK_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p, (void)n;
#endif
}
