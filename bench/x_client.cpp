#include "bench/x_client.h"

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

using EventPtr = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

}  // namespace

bool Area::Meets(const Area& other) const {
  if (Empty() || other.Empty()) return true;
  return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
         other.y < y + height;
}

void Area::Add(const Area& other) {
  if (other.Empty()) return;
  if (Empty()) {
    *this = other;
    return;
  }
  const int right = std::max(x + width, other.x + other.width);
  const int bottom = std::max(y + height, other.y + other.height);
  x = std::min(x, other.x);
  y = std::min(y, other.y);
  width = right - x;
  height = bottom - y;
}

XClient::XClient() : x_(xcb_connect(nullptr, nullptr)) {
  if (xcb_connection_has_error(x_)) throw std::runtime_error("cannot reach the X server");
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(x_, &xcb_damage_id);
  if (damage == nullptr || !damage->present) {
    throw std::runtime_error("the X server has no Damage extension");
  }
  damageEvent_ = damage->first_event;
  std::free(xcb_damage_query_version_reply(
      x_, xcb_damage_query_version(x_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
      nullptr));
  const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(x_, &xcb_test_id);
  if (xtest == nullptr || !xtest->present) {
    throw std::runtime_error("the X server has no XTest extension");
  }
  root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(x_);
}

XClient::~XClient() { xcb_disconnect(x_); }

xcb_generic_event_t* XClient::NextEvent(Clock::time_point deadline) {
  for (;;) {
    if (xcb_generic_event_t* event = xcb_poll_for_event(x_)) return event;
    if (xcb_connection_has_error(x_)) throw std::runtime_error("lost the X server");
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return nullptr;
    pollfd server{xcb_get_file_descriptor(x_), POLLIN, 0};
    if (::poll(&server, 1, static_cast<int>(std::min<long long>(left, 1000) + 1)) < 0) {
      throw std::runtime_error("poll on the X connection failed");
    }
  }
}

std::optional<XClient::Paint> XClient::Take(const xcb_generic_event_t& event) {
  const uint8_t type = event.response_type & 0x7f;
  if (type == XCB_CREATE_NOTIFY) {
    // Watched from its creation on, so that no drawing into it can come unseen.
    const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
    xcb_damage_create(x_, xcb_generate_id(x_), created.window,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(x_);
  } else if (type == XCB_MAP_NOTIFY) {
    mapped_.insert(reinterpret_cast<const xcb_map_notify_event_t&>(event).window);
  } else if (type == XCB_UNMAP_NOTIFY) {
    mapped_.erase(reinterpret_cast<const xcb_unmap_notify_event_t&>(event).window);
  } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
    const auto& damage = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
    if (mapped_.count(damage.drawable) != 0) {
      return Paint{damage.drawable, Clock::now(),
                   Area{damage.area.x, damage.area.y, damage.area.width, damage.area.height}};
    }
  }
  return std::nullopt;
}

std::optional<XClient::Paint> XClient::WaitForFirstPaint(Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  // Only a window mapped while this waits: the program before it may have drawn into its own
  // window until it went, and those drawings may still be queued. (The server may give the
  // new window the same number, but only after the old one has gone.)
  std::set<xcb_window_t> mappedNow;
  while (EventPtr event{NextEvent(deadline), &std::free}) {
    if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
      mappedNow.insert(reinterpret_cast<const xcb_map_notify_event_t&>(*event).window);
    }
    if (auto paint = Take(*event); paint && mappedNow.count(paint->window) != 0) return paint;
  }
  return std::nullopt;
}

std::optional<XClient::Paint> XClient::WaitForDrawing(xcb_window_t window, const Area& area,
                                                      Clock::time_point deadline) {
  while (EventPtr event{NextEvent(deadline), &std::free}) {
    auto paint = Take(*event);
    if (paint && paint->window == window && paint->area.Meets(area)) return paint;
  }
  return std::nullopt;
}

void XClient::Drain() {
  std::free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr));  // a round trip
  while (EventPtr event{xcb_poll_for_event(x_), &std::free}) Take(*event);
}

Area XClient::Geometry(xcb_window_t window) {
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
      xcb_get_geometry_reply(x_, xcb_get_geometry(x_, window), nullptr), &std::free);
  if (!geometry) throw std::runtime_error("the window has gone");
  return Area{geometry->x, geometry->y, geometry->width, geometry->height};
}

void XClient::Focus(xcb_window_t window) {
  xcb_set_input_focus(x_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  xcb_flush(x_);
}

std::uint8_t XClient::KeyCode(std::uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(x_);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
      xcb_get_keyboard_mapping_reply(
          x_, xcb_get_keyboard_mapping(x_, setup->min_keycode, static_cast<uint8_t>(count)),
          nullptr),
      &std::free);
  if (!mapping) throw std::runtime_error("no keyboard mapping");
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
  const int perKey = mapping->keysyms_per_keycode;
  for (int key = 0; key < count; ++key) {
    for (int level = 0; level < perKey; ++level) {
      if (symbols[key * perKey + level] == keysym) {
        return static_cast<uint8_t>(setup->min_keycode + key);
      }
    }
  }
  throw std::runtime_error("no key gives keysym " + std::to_string(keysym));
}

void XClient::Fake(std::uint8_t type, std::uint8_t detail, int x, int y) {
  xcb_test_fake_input(x_, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root_ : 0,
                      static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
}

Clock::time_point XClient::Key(std::uint32_t keysym) {
  const uint8_t code = KeyCode(keysym);
  const auto sent = Clock::now();
  Fake(XCB_KEY_PRESS, code);
  Fake(XCB_KEY_RELEASE, code);
  xcb_flush(x_);
  return sent;
}

Clock::time_point XClient::Click(xcb_window_t window, int x, int y) {
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
      xcb_translate_coordinates_reply(
          x_,
          xcb_translate_coordinates(x_, window, root_, static_cast<int16_t>(x),
                                    static_cast<int16_t>(y)),
          nullptr),
      &std::free);
  if (!place) throw std::runtime_error("the window has gone");
  Fake(XCB_MOTION_NOTIFY, 0, place->dst_x, place->dst_y);
  Fake(XCB_BUTTON_PRESS, 1);
  xcb_flush(x_);
  // As a hand clicks: the press has been drawn (a button shown pressed) before the release is
  // sent and timed; a control that draws nothing on a press is given the tenth of a second a
  // press lasts.
  WaitForDrawing(window, Area{x, y, 1, 1}, Clock::now() + std::chrono::milliseconds(100));
  const auto sent = Clock::now();
  Fake(XCB_BUTTON_RELEASE, 1);
  xcb_flush(x_);
  return sent;
}

}  // namespace bench
