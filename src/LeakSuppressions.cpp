// The leaks that the leak checker of a sanitizer build leaves unreported: in
// system libraries, not the program's own. Built into the program and every
// test program, so that they hold however these are started: by ctest, by
// hand as the README shows, or again by one of the tests.

extern "C" {

// Read by the leak checker when the program starts, before any report.
const char* __lsan_default_suppressions()
{
    // fontconfig loses a string while it parses its configuration when the
    // configuration folder's path is long (a temporary folder deep in a home
    // puts each test program's folders there): a leak in the system library,
    // once per program, not the program's own. fontconfig is built without
    // frame pointers, so the report's stack ends in the library and only its
    // name can be matched.
    // libdbus, which the platform's desktop integration uses on a real
    // display, keeps a buffer it frees only when told the program is done
    // with the bus; the framework never says so.
    // libSM keeps a record of a request for leave to ask until the manager
    // answers it, and does not free it when the connection closes first (the
    // manager gone while the program waits).
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:SmcInteractRequest\n";
}

} // extern "C"
