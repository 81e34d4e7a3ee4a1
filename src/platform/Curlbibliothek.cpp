/*
 * Loads libcurl at run time and fills a table with its functions. laden() opens the library, looks
 * up each symbol, runs the global initialisation and publishes the table last; a failure on the
 * way leaves the table null and a reason in the shared state. Either outcome holds for the rest of
 * the process.
 */
#include "platform/Curlbibliothek.h"

#include <dlfcn.h>

#include <mutex>

#include "platform/Logging.h"

namespace {

// Only this soname, never a path from outside: the system's loader finds the library.
constexpr const char* kSoname = "libcurl.so.4";

// Written only inside call_once, so any thread may read it without a lock once call_once has
// returned. After that either tabelle is set or fehler holds the reason.
struct Ladezustand {
    std::once_flag einmal;
    const Curlbibliothek* tabelle = nullptr;
    QString fehler;
};

Ladezustand& ladezustand() {
    static Ladezustand zustand;
    return zustand;
}

// dlerror() clears the message it hands out, so this is called once per failure and before any
// further dl call.
QString dlFehler() {
    const char* text = dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unbekannter Fehler");
}

// ziel keeps its old value when the symbol is missing. Its type comes from the table's member, so
// the cast always fits that member's declaration.
template <typename Funktion>
bool aufloesen(void* bibliothek, const char* name, Funktion& ziel) {
    void* adresse = dlsym(bibliothek, name);
    if (!adresse) return false;
    ziel = reinterpret_cast<Funktion>(adresse);
    return true;
}

}  // namespace

const Curlbibliothek* Curlbibliothek::laden() {
    Ladezustand& zustand = ladezustand();
    // A normal return counts as done for call_once, even after scheitern(): a failed load is not
    // tried again.
    std::call_once(zustand.einmal, [&zustand] {
        const auto scheitern = [&zustand](const QString& grund) {
            zustand.fehler = QStringLiteral("Die Bibliothek '%1' konnte nicht geladen werden: %2")
                                 .arg(QLatin1String(kSoname), grund);
            qCWarning(lcPlatform).noquote() << "Curlbibliothek:laden -" << zustand.fehler;
        };
        // Kept for the whole run (see the class comment), hence never closed.
        void* bibliothek = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
        if (!bibliothek) return scheitern(dlFehler());
        static Curlbibliothek tabelle;
        Curlbibliothek& t = tabelle;
#define VELMORA_CURL_FUNKTION(name) aufloesen(bibliothek, "curl_" #name, t.name)
        // The chain stops at the first missing function, so dlFehler() below still describes that
        // one.
        const bool vollstaendig =
            VELMORA_CURL_FUNKTION(version) && VELMORA_CURL_FUNKTION(global_init) &&
            VELMORA_CURL_FUNKTION(easy_init) && VELMORA_CURL_FUNKTION(easy_setopt) &&
            VELMORA_CURL_FUNKTION(easy_perform) && VELMORA_CURL_FUNKTION(easy_getinfo) &&
            VELMORA_CURL_FUNKTION(easy_cleanup) && VELMORA_CURL_FUNKTION(easy_strerror) &&
            VELMORA_CURL_FUNKTION(easy_reset) && VELMORA_CURL_FUNKTION(share_init) &&
            VELMORA_CURL_FUNKTION(share_setopt) && VELMORA_CURL_FUNKTION(multi_init) &&
            VELMORA_CURL_FUNKTION(multi_add_handle) && VELMORA_CURL_FUNKTION(multi_perform) &&
            VELMORA_CURL_FUNKTION(multi_poll) && VELMORA_CURL_FUNKTION(multi_info_read) &&
            VELMORA_CURL_FUNKTION(multi_remove_handle) && VELMORA_CURL_FUNKTION(multi_cleanup) &&
            VELMORA_CURL_FUNKTION(slist_append) && VELMORA_CURL_FUNKTION(slist_free_all);
#undef VELMORA_CURL_FUNKTION
        if (!vollstaendig) return scheitern(dlFehler());
        if (const CURLcode code = t.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
            return scheitern(QString::fromUtf8(t.easy_strerror(code)));
        qCInfo(lcPlatform).noquote() << "Curlbibliothek:laden -" << QString::fromUtf8(t.version());
        // Published only after global_init succeeded, so no caller gets a table with gaps or a
        // libcurl that is not initialised.
        zustand.tabelle = &tabelle;
    });
    return zustand.tabelle;
}

QString Curlbibliothek::fehlermeldung() {
    // Through laden(): the text is read only after the load that wrote it has ended.
    if (laden()) return QString();
    return ladezustand().fehler;
}
