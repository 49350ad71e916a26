// Preloaded into the sanitizer build's game by the end-to-end tests, after the sanitizer's
// runtime: dlclose leaves every library loaded. Mesa's software renderer holds a little
// memory to the end and is unloaded before LeakSanitizer looks, which would leave those
// blocks with no owner and no module to name; kept loaded, they are its own and reachable.
extern "C" int dlclose(void*) {
    return 0;
}
