// The leaks that the leak checker of a sanitizer build leaves unreported in
// a test program. Built into every test program, so that they hold however
// the program is started: by ctest, by hand as the README shows, or again by
// one of its own tests.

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
    return "leak:libfontconfig.so\n";
}

} // extern "C"
