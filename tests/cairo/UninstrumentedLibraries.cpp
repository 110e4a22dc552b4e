// What the sanitizers cannot judge in the system's text libraries, which are
// not built with them:
// - AddressSanitizer: fontconfig keeps match results in caches for the whole
//   process and frees them only in FcFini, which a plug-in may never call
//   inside a host (the host's own toolkit shares the library). What it keeps
//   is not ours to free.
// - ThreadSanitizer: Pango initialises fontconfig on a thread of its own and
//   hands memory between threads through glib's locks, which it cannot see.
//   Our calls into these libraries all hold PangoText's one lock.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_suppressions() {
    return "race:libfontconfig.so\nrace:libglib-2.0.so\nrace:libpangoft2-1.0.so\nrace:libpango-1.0.so\n";
}
