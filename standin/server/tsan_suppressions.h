#pragma once
// ThreadSanitizer's suppressions for programs that link Debian's cpp-httplib:
// include this in exactly one source of each such program or test (it
// defines the hook ThreadSanitizer looks for).
//
// The library is a shared object built without instrumentation: ThreadSanitizer
// sees only its calls to memcpy and the like, not the synchronisation around
// them (the inline fast path of its function-local statics, for one), and
// reports races between two request threads inside the library. It is told
// to ignore what the library calls. A "race:" suppression of the library
// would hide far more: every request handler of ours runs below the
// library's frames. Our handlers, the request threads' pool (inline in the
// header) and the game's lock stay checked.
#if defined(__SANITIZE_THREAD__)
#define GRUNZEL_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define GRUNZEL_TSAN 1
#endif
#endif

#ifdef GRUNZEL_TSAN
extern "C" const char* __tsan_default_suppressions() { return "called_from_lib:libcpp-httplib.so\n"; }
#endif
