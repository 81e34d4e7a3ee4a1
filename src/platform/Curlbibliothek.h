#pragma once

#include <curl/curl.h>

#include <QString>

// libcurl, loaded on first use. Linked into the program, its thirty-odd dependent libraries
// were mapped and relocated before main() on every start, although only FTP jobs and the
// update check need it. It is loaded once per process, by its fixed soname only, and never
// unloaded: worker threads may still be inside it while the process exits.
//
// The members are libcurl's functions under their names without the "curl_" prefix; their
// types come from <curl/curl.h>, so every call is checked as a direct call would be.
class Curlbibliothek {
  public:
    // The table, loaded and globally initialised by the first call on any thread; every call
    // gives the same table. Null when the library, one of the functions or the global
    // initialisation is missing.
    static const Curlbibliothek* laden();
    // Why laden() gives null, as a German sentence; empty when it loaded.
    static QString fehlermeldung();

    decltype(&curl_version) version = nullptr;
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_reset) easy_reset = nullptr;
    decltype(&curl_share_init) share_init = nullptr;
    decltype(&curl_share_setopt) share_setopt = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;

  private:
    Curlbibliothek() = default;
};
