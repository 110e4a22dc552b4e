// Under AddressSanitizer: fontconfig keeps match results in caches for the
// whole process and frees them only in FcFini, which a plug-in may never call
// inside a host (the host's own toolkit shares the library). What it keeps is
// not ours to free, so the leak check leaves fontconfig's allocations out.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
