#include "platform/x11/X11PanelStacking.h"

#include "platform/x11/X11Connection.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <vector>

using X11Connection::own;
using X11Connection::Owned;

namespace {

// A burst of window moves (a drag, a workspace switch) comes as dozens of events: they are
// answered once, this long after the first.
constexpr int coalesceMs = 10;

} // namespace

X11PanelStacking::X11PanelStacking(xcb_window_t window, QObject* parent)
    : QObject(parent)
    , window_(window) {
    const QByteArray display = qgetenv("DISPLAY");
    connection_ = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int skip = X11Connection::screenNumber(); skip > 0 && screens.rem > 1; --skip)
        xcb_screen_next(&screens);
    root_ = screens.data->root;
    // This connection's own interest in the root: maps, restacks and moves of its children.
    const quint32 mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);

    pending_ = new QTimer(this);
    pending_->setSingleShot(true);
    pending_->setInterval(coalesceMs);
    connect(pending_, &QTimer::timeout, this, &X11PanelStacking::restack);
    notifier_ =
        new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &X11PanelStacking::readEvents);
}

X11PanelStacking::~X11PanelStacking() {
    if (connection_)
        xcb_disconnect(connection_);
}

void X11PanelStacking::readEvents() {
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        switch (event->response_type & ~0x80) {
        case XCB_MAP_NOTIFY:
            // Our own map counts too: an unmanaged window is mapped on top of everything,
            // over a menu that may be open at that moment.
            changed = true;
            break;
        case XCB_CONFIGURE_NOTIFY:
            changed = changed ||
                      reinterpret_cast<xcb_configure_notify_event_t*>(event)->window != window_;
            break;
        case XCB_CIRCULATE_NOTIFY:
        case XCB_REPARENT_NOTIFY:
            changed = true;
            break;
        default:
            break; // errors about windows gone meanwhile, and what else a root reports
        }
        std::free(event);
    }
    if (xcb_connection_has_error(connection_)) {
        notifier_->setEnabled(false);
        return;
    }
    if (changed && !pending_->isActive())
        pending_->start();
}

void X11PanelStacking::restack() {
    if (!connection_)
        return;
    auto tree = own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree)
        return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    int self = -1;
    for (int i = 0; i < count; ++i)
        if (children[i] == window_)
            self = i;
    if (self < 0)
        return; // not mapped yet, or gone
    // Only what lies above matters: usually a window just raised, and menus.
    std::vector<xcb_get_window_attributes_cookie_t> cookies;
    for (int i = self + 1; i < count; ++i)
        cookies.push_back(xcb_get_window_attributes(connection_, children[i]));
    xcb_window_t highestManaged = XCB_NONE;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        auto attributes = own(xcb_get_window_attributes_reply(connection_, cookies[i], nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            !attributes->override_redirect)
            highestManaged = children[self + 1 + int(i)];
    }
    if (highestManaged == XCB_NONE)
        return;
    const quint32 values[] = {highestManaged, XCB_STACK_MODE_ABOVE};
    xcb_configure_window(connection_, window_,
                         XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
    xcb_flush(connection_);
}
