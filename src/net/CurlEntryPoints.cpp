// The libcurl entry points the program calls, loaded with libcurl itself at
// the first call rather than when the program starts. libcurl brings some
// thirty libraries (TLS, Kerberos, LDAP, SSH, ...) that cost start-up time and
// memory in every run, while most runs make no transfer at all. The transfer
// code calls libcurl's functions by their usual names; these definitions stand
// in for them and hand each call to the loaded library. When libcurl cannot be
// loaded every transfer fails with CURLE_FAILED_INIT and says why.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>
#include <mutex>
#include <string>

#include <dlfcn.h>

namespace {

struct Library
{
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    bool loaded = false;
    std::string failure;
};

template <class Function> bool resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

Library load()
{
    Library l;
    // Kept loaded for the rest of the run: transfers may start at any time.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.failure = std::string("The transfer library libcurl could not be loaded: ") + (why ? why : "unknown error");
        return l;
    }
    l.loaded = resolve(handle, "curl_global_init", l.globalInit) && resolve(handle, "curl_easy_init", l.easyInit)
        && resolve(handle, "curl_easy_setopt", l.easySetopt) && resolve(handle, "curl_easy_perform", l.easyPerform)
        && resolve(handle, "curl_easy_getinfo", l.easyGetinfo) && resolve(handle, "curl_easy_strerror", l.easyStrerror)
        && resolve(handle, "curl_easy_cleanup", l.easyCleanup) && resolve(handle, "curl_slist_append", l.slistAppend)
        && resolve(handle, "curl_slist_free_all", l.slistFreeAll);
    if (!l.loaded)
        l.failure = "The transfer library libcurl lacks a function the program needs.";
    return l;
}

const Library& library()
{
    static std::once_flag once;
    static Library l;
    std::call_once(once, [] { l = load(); });
    return l;
}

} // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    const Library& l = library();
    return l.loaded ? l.globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init()
{
    const Library& l = library();
    return l.loaded ? l.easyInit() : nullptr;
}

// The option's number says the type of its one argument, as libcurl itself reads it.
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...)
{
    const Library& l = library();
    if (!l.loaded)
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = l.easySetopt(curl, option, va_arg(arguments, long));
    else if (option < CURLOPTTYPE_OFF_T)
        result = l.easySetopt(curl, option, va_arg(arguments, void*));
    else if (option < CURLOPTTYPE_BLOB)
        result = l.easySetopt(curl, option, va_arg(arguments, curl_off_t));
    else
        result = l.easySetopt(curl, option, va_arg(arguments, void*));
    va_end(arguments);
    return result;
}

CURLcode curl_easy_perform(CURL* curl)
{
    const Library& l = library();
    return l.loaded ? l.easyPerform(curl) : CURLE_FAILED_INIT;
}

// Every item is read through one pointer.
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...)
{
    const Library& l = library();
    if (!l.loaded)
        return CURLE_FAILED_INIT;
    va_list arguments;
    va_start(arguments, info);
    void* target = va_arg(arguments, void*);
    va_end(arguments);
    return l.easyGetinfo(curl, info, target);
}

const char* curl_easy_strerror(CURLcode code)
{
    const Library& l = library();
    return l.loaded ? l.easyStrerror(code) : l.failure.c_str();
}

void curl_easy_cleanup(CURL* curl)
{
    const Library& l = library();
    if (l.loaded)
        l.easyCleanup(curl);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    const Library& l = library();
    return l.loaded ? l.slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
    const Library& l = library();
    if (l.loaded)
        l.slistFreeAll(list);
}

} // extern "C"
