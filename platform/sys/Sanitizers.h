#pragma once
// Whether this file is compiled with AddressSanitizer or ThreadSanitizer, as 0 or 1 under gcc
// and clang alike: gcc defines __SANITIZE_ADDRESS__ and __SANITIZE_THREAD__, clang answers
// only through __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define ZOLM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOLM_ASAN 1
#endif
#endif
#ifndef ZOLM_ASAN
#define ZOLM_ASAN 0
#endif

#if defined(__SANITIZE_THREAD__)
#define ZOLM_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZOLM_TSAN 1
#endif
#endif
#ifndef ZOLM_TSAN
#define ZOLM_TSAN 0
#endif
