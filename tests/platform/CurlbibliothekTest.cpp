/*
 * Checks that libcurl is loaded at run time by the first laden(), and that the functions reached
 * through the returned table work. The tests share one process, so the first one depends on
 * nothing having called laden() before it. The last one calls laden() from several threads at once
 * and expects one common table.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/Curlbibliothek.h"

namespace {

// RTLD_NOLOAD yields a handle only if the library is already in the process, so asking does not
// load it.
bool curlImProzess() {
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);  // only drops the reference RTLD_NOLOAD took
    return handle != nullptr;
}

// First in this file: nothing in the program may load libcurl before its first use.
TEST(Curlbibliothek, ErstDieErsteBenutzungLaedtDieBibliothek) {
    ASSERT_FALSE(curlImProzess()) << "libcurl was loaded at program start";
    ASSERT_NE(Curlbibliothek::laden(), nullptr) << Curlbibliothek::fehlermeldung().toStdString();
    EXPECT_TRUE(curlImProzess());
    EXPECT_TRUE(Curlbibliothek::fehlermeldung().isEmpty());
}

TEST(Curlbibliothek, DieFunktionenDerTabelleArbeiten) {
    const Curlbibliothek* curl = Curlbibliothek::laden();
    ASSERT_NE(curl, nullptr) << Curlbibliothek::fehlermeldung().toStdString();
    EXPECT_EQ(QByteArray(curl->version()).left(8), QByteArray("libcurl/"));
    EXPECT_EQ(QByteArray(curl->easy_strerror(CURLE_UNSUPPORTED_PROTOCOL)),
              QByteArray("Unsupported protocol"));

    // The deleter comes from the table too. decltype only takes the type of curl_easy_cleanup and
    // does not evaluate it, so this needs no linked libcurl.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl->easy_init(),
                                                               curl->easy_cleanup);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(curl->easy_setopt(handle.get(), CURLOPT_URL, "file:///nirgends"), CURLE_OK);
    EXPECT_EQ(curl->easy_setopt(handle.get(), CURLOPT_PROTOCOLS_STR, "ftp,ftps"), CURLE_OK);
    // A protocol left out is refused before anything is opened.
    EXPECT_EQ(curl->easy_perform(handle.get()), CURLE_UNSUPPORTED_PROTOCOL);
    // Starts at -1 so that the 0 below proves getinfo wrote to it; no response ever came.
    long code = -1;
    EXPECT_EQ(curl->easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &code), CURLE_OK);
    EXPECT_EQ(code, 0);

    curl_slist* liste = curl->slist_append(nullptr, "DELE a");
    // Appending returns the head of the list, so liste still points at "DELE a" and next is "DELE
    // b".
    liste = curl->slist_append(liste, "DELE b");
    ASSERT_NE(liste, nullptr);
    ASSERT_NE(liste->next, nullptr);
    EXPECT_STREQ(liste->next->data, "DELE b");
    curl->slist_free_all(liste);
}

TEST(Curlbibliothek, JederAufrufAufJedemThreadGibtDieselbeTabelle) {
    constexpr int kThreads = 8;
    // Sized in advance: each thread writes only its own slot, so no lock is needed.
    std::vector<const Curlbibliothek*> tabellen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&tabellen, i] { tabellen[i] = Curlbibliothek::laden(); });
    for (std::thread& t : threads) t.join();
    ASSERT_NE(tabellen[0], nullptr);
    for (const Curlbibliothek* t : tabellen) EXPECT_EQ(t, tabellen[0]);
    EXPECT_EQ(Curlbibliothek::laden(), tabellen[0]);
}

}  // namespace
