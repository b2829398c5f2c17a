#include "Taskbar.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef ORDAVIA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#endif

namespace ordavia::ui {

#ifdef ORDAVIA_HAVE_XCB
namespace {

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, const char* name)
{
    return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t Atom(xcb_connection_t* connection, xcb_intern_atom_cookie_t asked)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, asked, nullptr);
    if (reply == nullptr)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace
#endif

void KeepOutOfTaskbar(QWidget& window)
{
#ifdef ORDAVIA_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window.isWindow() || !window.isVisible())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    // Both questions go out before either answer is awaited: one round trip
    // to the server, not two, while the window first shows.
    const xcb_intern_atom_cookie_t askedState = AskAtom(connection, "_NET_WM_STATE");
    const xcb_intern_atom_cookie_t askedSkip = AskAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t state = Atom(connection, askedState);
    const xcb_atom_t skipTaskbar = Atom(connection, askedSkip);
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());

    // The toolkit offers no such state, so the request goes to the window
    // manager directly, as the window-manager conventions describe for a
    // mapped window.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = state;
    message.data.data32[0] = 1; // add
    message.data.data32[1] = skipTaskbar;
    message.data.data32[3] = 1; // from an application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
#else
    (void)window;
#endif
}

} // namespace ordavia::ui
