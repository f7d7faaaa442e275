// What ThreadSanitizer is told to overlook in the X11 tests.
//
// When the X server goes away, libX11's I/O error path unlocks the display's
// lock before it calls the handlers; the backend's handler returns instead of
// ending the process (see X11Connection), and the Xlib call that met the
// broken connection then unlocks the same lock once more on its way out.
// That happens inside libX11 only, once per dead connection, after which the
// backend makes no Xlib call but closing the display. ThreadSanitizer reports
// it as a misused mutex; nothing else about mutexes in libX11 is overlooked
// (races are still reported).
extern "C" const char* __tsan_default_suppressions() { return "mutex:libX11.so\n"; }
