/*
 * Starts an Xvfb server as a child process, connects to it with libxcb, and over that connection
 * finds a process's visible main window and asks it to close. The constructor works in a fixed
 * order: load the library's functions, start the server, read the display number it chose,
 * connect, take the root window. A step that fails stores a text in fehler_ and leaves the root
 * window at 0, which bereit reports as not ready. fensterVon and schliessen then return at once,
 * while eigenschaft relies on its caller having checked. Replies from libxcb are allocated with
 * malloc and belong to the caller, hence the free after each use.
 */
#include "VirtuellerBildschirm.h"

#include <dlfcn.h>
#include <xcb/xcb.h>
#include <QElapsedTimer>
#include <cstdlib>
#include <cstring>
#include <vector>

// libxcb is loaded at run time (it is there wherever Qt draws on X): the test executables
// link nothing beyond Qt and GoogleTest.
struct VirtuellerBildschirm::Xcb {
    // Must stay the first member: members are initialised in the order of their declaration, and
    // the function pointers below are looked up through this handle.
    void* bibliothek = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    template <typename F>
    F laden(const char* name) const {
        // Null if the library did not load or lacks the name, so vollstaendig has to be true
        // before any of the pointers is called.
        return bibliothek ? reinterpret_cast<F>(dlsym(bibliothek, name)) : nullptr;
    }
// Declares a member with the name and exact type of a libxcb function. decltype takes the type
// from the header without referring to the symbol at link time: VELMORA_XCB(xcb_flush) becomes a
// pointer of the type of &::xcb_flush, loaded under "xcb_flush".
#define VELMORA_XCB(name) decltype(&::name) name = laden<decltype(&::name)>(#name)
    VELMORA_XCB(xcb_connect);
    VELMORA_XCB(xcb_connection_has_error);
    VELMORA_XCB(xcb_disconnect);
    VELMORA_XCB(xcb_get_setup);
    VELMORA_XCB(xcb_setup_roots_iterator);
    VELMORA_XCB(xcb_intern_atom);
    VELMORA_XCB(xcb_intern_atom_reply);
    VELMORA_XCB(xcb_query_tree);
    VELMORA_XCB(xcb_query_tree_reply);
    VELMORA_XCB(xcb_query_tree_children);
    VELMORA_XCB(xcb_query_tree_children_length);
    VELMORA_XCB(xcb_get_property);
    VELMORA_XCB(xcb_get_property_reply);
    VELMORA_XCB(xcb_get_property_value);
    VELMORA_XCB(xcb_get_property_value_length);
    VELMORA_XCB(xcb_get_window_attributes);
    VELMORA_XCB(xcb_get_window_attributes_reply);
    VELMORA_XCB(xcb_send_event);
    VELMORA_XCB(xcb_flush);
#undef VELMORA_XCB
    xcb_connection_t* verbindung = nullptr;
    xcb_window_t wurzel = 0;

    ~Xcb() {
        // The order matters: xcb_disconnect is code inside the library and cannot be called after
        // dlclose.
        if (verbindung) xcb_disconnect(verbindung);
        if (bibliothek) dlclose(bibliothek);
    }
    bool vollstaendig() const {
        return bibliothek && xcb_connect && xcb_connection_has_error && xcb_disconnect &&
               xcb_get_setup && xcb_setup_roots_iterator && xcb_intern_atom &&
               xcb_intern_atom_reply && xcb_query_tree && xcb_query_tree_reply &&
               xcb_query_tree_children && xcb_query_tree_children_length && xcb_get_property &&
               xcb_get_property_reply && xcb_get_property_value && xcb_get_property_value_length &&
               xcb_get_window_attributes && xcb_get_window_attributes_reply && xcb_send_event &&
               xcb_flush;
    }
    // The 0 as second argument (only_if_exists) makes the server create an unknown name, so the
    // result is 0 only when no reply came.
    xcb_atom_t atom(const char* name) const {
        xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(
            verbindung, xcb_intern_atom(verbindung, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = antwort ? antwort->atom : 0;
        std::free(antwort);
        return a;
    }
};

VirtuellerBildschirm::VirtuellerBildschirm() : xcb_(std::make_unique<Xcb>()) {
    if (!xcb_->vollstaendig()) {
        fehler_ = QStringLiteral("libxcb.so.1 nicht ladbar");
        return;
    }
    // The server picks a free display and writes its number to standard output.
    server_.start(QStringLiteral("Xvfb"),
                  {"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp"});
    if (!server_.waitForStarted(30000)) {
        fehler_ = QStringLiteral("Xvfb startet nicht: ") + server_.errorString();
        return;
    }
    QByteArray ausgabe;
    QElapsedTimer uhr;
    uhr.start();
    // The number may arrive in pieces, so output is collected up to the line break. Waiting in
    // steps of a second lets the loop also end when the server exits or 60 seconds have passed.
    while (!ausgabe.contains('\n') && server_.state() == QProcess::Running &&
           uhr.elapsed() < 60000) {
        server_.waitForReadyRead(1000);
        ausgabe += server_.readAllStandardOutput();
    }
    if (!ausgabe.contains('\n')) {
        fehler_ = QStringLiteral("Xvfb nennt keine Anzeige: ") +
                  QString::fromLocal8Bit(server_.readAllStandardError());
        return;
    }
    // "7\n" becomes ":7".
    anzeige_ = QLatin1Char(':') + QString::fromLatin1(ausgabe.trimmed());
    // xcb_connect returns an object even when connecting fails, so the error is asked for
    // separately; Xcb's destructor releases the object in both cases.
    xcb_->verbindung = xcb_->xcb_connect(anzeige_.toLatin1().constData(), nullptr);
    if (xcb_->xcb_connection_has_error(xcb_->verbindung)) {
        fehler_ = QStringLiteral("keine Verbindung zu ") + anzeige_;
        return;
    }
    // The server was started with a single screen, so the first one in the list is the right one.
    // This comes last because a root other than 0 counts as ready.
    xcb_->wurzel = xcb_->xcb_setup_roots_iterator(xcb_->xcb_get_setup(xcb_->verbindung)).data->root;
}

VirtuellerBildschirm::~VirtuellerBildschirm() {
    // Disconnects while the server is still running. Left to the member's own destruction, this
    // would happen only after the server had been stopped.
    xcb_.reset();
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        // A server that ignores terminate for 30 seconds is killed. The wait after that returns at
        // once if the process has already ended.
        if (!server_.waitForFinished(30000)) server_.kill();
        server_.waitForFinished();
    }
}

bool VirtuellerBildschirm::bereit() const { return xcb_->wurzel != 0; }

// Searches only the direct children of the root, where top-level windows stay as long as no window
// manager puts them into frames of its own. Returns the first match, or nothing while the process
// has no mapped main window, so a caller may have to ask repeatedly.
std::optional<std::uint32_t> VirtuellerBildschirm::fensterVon(qint64 pid) const {
    if (!bereit()) return std::nullopt;
    xcb_connection_t* v = xcb_->verbindung;
    const xcb_atom_t prozess = xcb_->atom("_NET_WM_PID");
    xcb_query_tree_reply_t* baum =
        xcb_->xcb_query_tree_reply(v, xcb_->xcb_query_tree(v, xcb_->wurzel), nullptr);
    if (!baum) return std::nullopt;
    const xcb_window_t* kinder = xcb_->xcb_query_tree_children(baum);
    // Copied because the children lie inside the reply, which is freed on the next line.
    const std::vector<xcb_window_t> fenster(kinder,
                                            kinder + xcb_->xcb_query_tree_children_length(baum));
    std::free(baum);
    for (const xcb_window_t f : fenster) {
        xcb_get_window_attributes_reply_t* attribute = xcb_->xcb_get_window_attributes_reply(
            v, xcb_->xcb_get_window_attributes(v, f), nullptr);
        // A window may disappear between the two requests; its attributes then come back null and
        // it is skipped.
        const bool gezeigt = attribute && attribute->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attribute);
        if (!gezeigt) continue;
        // An alert or dialog is transient for the window it belongs to: not the one sought.
        if (eigenschaft(f, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW)) continue;
        // A window without the property yields an empty optional, which equals no number, not even
        // 0.
        if (eigenschaft(f, prozess, XCB_ATOM_CARDINAL) == std::uint32_t(pid)) return f;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> VirtuellerBildschirm::eigenschaft(std::uint32_t fenster,
                                                               std::uint32_t name,
                                                               std::uint32_t typ) const {
    xcb_connection_t* v = xcb_->verbindung;
    // Asks for one 32-bit unit from offset 0 and leaves the property in place. If the property is
    // missing or has another type, the server sends no value, the length is not 4 and the result
    // stays empty.
    xcb_get_property_reply_t* antwort = xcb_->xcb_get_property_reply(
        v, xcb_->xcb_get_property(v, 0, fenster, name, typ, 0, 1), nullptr);
    std::optional<std::uint32_t> wert;
    if (antwort && xcb_->xcb_get_property_value_length(antwort) == 4) {
        std::uint32_t w = 0;
        std::memcpy(&w, xcb_->xcb_get_property_value(antwort), 4);
        wert = w;
    }
    std::free(antwort);
    return wert;
}

bool VirtuellerBildschirm::schliessen(std::uint32_t fenster) const {
    if (!bereit()) return false;
    xcb_client_message_event_t ereignis{};
    // The close request is a WM_PROTOCOLS client message whose first data word names
    // WM_DELETE_WINDOW. Format 32 says that the data are 32-bit words.
    ereignis.response_type = XCB_CLIENT_MESSAGE;
    ereignis.format = 32;
    ereignis.window = fenster;
    ereignis.type = xcb_->atom("WM_PROTOCOLS");
    ereignis.data.data32[0] = xcb_->atom("WM_DELETE_WINDOW");
    ereignis.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window. xcb_send_event reads 32 bytes, which is the size of this structure.
    xcb_->xcb_send_event(xcb_->verbindung, 0, fenster, XCB_EVENT_MASK_NO_EVENT,
                         reinterpret_cast<const char*>(&ereignis));
    // True means only that the request was written to the server. Whether the window closes is up
    // to the program.
    return xcb_->xcb_flush(xcb_->verbindung) > 0;
}
