// A drag source of its own in the X server, as a file manager is one: drops one file's address
// (text/uri-list) on a window by the XDND protocol, the road a real drop takes (xdotool cannot
// drag between programs). Ends with 0 once the target has finished with the drop, 1 when it
// refused it or did not answer within ten seconds.
//
// Usage: xdnd_drop WINDOW X Y PATH   (X, Y within WINDOW; PATH absolute)
#include <poll.h>
#include <xcb/xcb.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The highest XDND version offered. main takes the lower of this and the target's own: a target
// announcing 4 is spoken to in 4, one announcing 6 in 5.
constexpr std::uint32_t kVersion = 5;

// Waits for the server's reply, one round trip a name. The 0 passed for only_if_exists has the
// server create an unknown name, so XCB_ATOM_NONE comes back only when the request itself fails.
xcb_atom_t Atom(xcb_connection_t* x, const char* name) {
  const xcb_intern_atom_cookie_t cookie =
      xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(x, cookie, nullptr), &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A file's address as a file manager gives it: file:// and the path, bytes outside the
// unreserved ones and "/" escaped.
std::string FileAddress(const std::string& path) {
  std::string address = "file://";
  for (const unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-._~", c) != nullptr) {
      address += static_cast<char>(c);
    } else {
      // Room for "%", two hexadecimal digits and the closing null.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      address += escaped;
    }
  }
  // In text/uri-list every line ends with CR LF, a single one too.
  return address + "\r\n";
}

// Taking the array by reference fixes its length at five words, so sizeof data is the 20 bytes of
// a format 32 message. The flush matters: xcb buffers requests, and main may next sleep in poll.
void Send(xcb_connection_t* x, xcb_window_t target, xcb_atom_t type,
          const std::uint32_t (&data)[5]) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = target;
  message.type = type;
  std::memcpy(message.data.data32, data, sizeof data);
  xcb_send_event(x, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  xcb_flush(x);
}

int Fail(const char* why) {
  std::fprintf(stderr, "xdnd_drop: %s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Fail("usage: xdnd_drop WINDOW X Y PATH");
  // Base 0 accepts the window's number in decimal or as 0x and hexadecimal digits.
  const auto target = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
  const auto x0 = static_cast<std::int16_t>(std::atoi(argv[2]));
  const auto y0 = static_cast<std::int16_t>(std::atoi(argv[3]));
  const std::string uris = FileAddress(argv[4]);

  int screenNumber = 0;
  // Declared before the replies and events, so it is closed after they are freed. xcb_connect
  // returns an object even when it fails, hence the separate error check.
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
      xcb_connect(nullptr, &screenNumber), &xcb_disconnect);
  xcb_connection_t* x = connection.get();
  if (xcb_connection_has_error(x)) return Fail("cannot connect to the X server");
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  xcb_screen_t* screen = screens.data;

  const xcb_atom_t aware = Atom(x, "XdndAware"), selection = Atom(x, "XdndSelection");
  const xcb_atom_t enter = Atom(x, "XdndEnter"), position = Atom(x, "XdndPosition");
  const xcb_atom_t status = Atom(x, "XdndStatus"), drop = Atom(x, "XdndDrop");
  const xcb_atom_t finished = Atom(x, "XdndFinished"), leave = Atom(x, "XdndLeave");
  const xcb_atom_t copy = Atom(x, "XdndActionCopy"), uriList = Atom(x, "text/uri-list");

  // The target's protocol version.
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> awareness(
      xcb_get_property_reply(x, xcb_get_property(x, 0, target, aware, XCB_ATOM_ATOM, 0, 1),
                             nullptr),
      &std::free);
  // The length is in bytes: the version is one 32-bit word.
  if (!awareness || xcb_get_property_value_length(awareness.get()) < 4)
    return Fail("the window takes no drops (no XdndAware)");
  const std::uint32_t theirs =
      *static_cast<std::uint32_t*>(xcb_get_property_value(awareness.get()));
  const std::uint32_t version = theirs < kVersion ? theirs : kVersion;

  // XdndPosition carries root window coordinates, while X and Y are given within the target.
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> onRoot(
      xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, target, screen->root, x0, y0),
                                      nullptr),
      &std::free);
  if (!onRoot) return Fail("cannot find the window on the screen");

  // This window is never mapped; it gives the target an address for its replies and the selection
  // an owner.
  const xcb_window_t source = xcb_generate_id(x);
  xcb_create_window(x, XCB_COPY_FROM_PARENT, source, screen->root, -10, -10, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
  // Owned before XdndEnter goes out, since the target may ask for the data as soon as it knows of
  // the drag.
  xcb_set_selection_owner(x, source, selection, XCB_CURRENT_TIME);

  // x in the high half, y in the low: 300, 200 gives 0x012C00C8. The 16-bit casts keep a negative
  // y from spilling into x.
  const auto point = static_cast<std::uint32_t>((static_cast<std::uint16_t>(onRoot->dst_x) << 16) |
                                                static_cast<std::uint16_t>(onRoot->dst_y));
  // The version sits in the top byte (5 gives 0x05000000). Bit 0 left clear means that the types
  // offered, three at most, are all in this message.
  Send(x, target, enter, {source, version << 24, uriList, XCB_ATOM_NONE, XCB_ATOM_NONE});
  Send(x, target, position, {source, 0, point, XCB_CURRENT_TIME, copy});

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Keeps a later XdndStatus from sending a second drop, and chooses the message if time runs out.
  bool dropped = false;
  while (std::chrono::steady_clock::now() < deadline) {
    // Tried before each poll: xcb may already have read events into its own queue, which the
    // socket would no longer show as readable.
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(x),
                                                                     &std::free);
    if (!event) {
      if (xcb_connection_has_error(x)) return Fail("the X server went away");
      // Until the server sends something, or the deadline.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      // The time left is held at 0 or above, because a negative timeout would make poll wait
      // without end.
      pollfd readable{xcb_get_file_descriptor(x), POLLIN, 0};
      ::poll(&readable, 1, static_cast<int>(left.count() > 0 ? left.count() : 0));
      continue;
    }
    // The top bit marks events sent by another client, as the target's messages are; with it kept,
    // no kind would match.
    const auto kind = event->response_type & 0x7f;
    if (kind == XCB_CLIENT_MESSAGE) {
      const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event.get());
      if (message->type == status && !dropped) {
        // Bit 0 of the second word is the target's consent to a drop at this point.
        if ((message->data.data32[1] & 1) == 0) {
          // Ends the drag on the target's side too before this program exits.
          Send(x, target, leave, {source, 0, 0, 0, 0});
          return Fail("the window refused the drag");
        }
        Send(x, target, drop, {source, 0, XCB_CURRENT_TIME, 0, 0});
        dropped = true;
      } else if (message->type == finished) {
        return 0;
      }
    } else if (kind == XCB_SELECTION_REQUEST) {
      // The target asks for the dragged addresses.
      const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event.get());
      xcb_selection_notify_event_t answer{};
      answer.response_type = XCB_SELECTION_NOTIFY;
      answer.time = request->time;
      answer.requestor = request->requestor;
      answer.selection = request->selection;
      answer.target = request->target;
      // No property means refusal, which stands unless the type asked for is the one offered.
      answer.property = XCB_ATOM_NONE;
      if (request->target == uriList) {
        // By the selection convention, older requestors may name no property; the target atom then
        // serves as its name.
        const xcb_atom_t property =
            request->property != XCB_ATOM_NONE ? request->property : request->target;
        // The data is stored before the notify event is sent, so the requestor finds it there on
        // hearing of it. The 8 is bits per unit, so the size counts bytes.
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, request->requestor, property, uriList, 8,
                            static_cast<std::uint32_t>(uris.size()), uris.data());
        answer.property = property;
      }
      xcb_send_event(x, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                     reinterpret_cast<const char*>(&answer));
      xcb_flush(x);
    }
  }
  return Fail(dropped ? "the window did not finish the drop"
                      : "the window did not answer the drag");
}
