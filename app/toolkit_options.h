// The options that every Qt program takes (see qt6options(7)), such as -style Fusion, -reverse
// or -display :1. The application object reads and removes them, but only once it exists; the
// program's own options are read before that, so that --help and --version need no display, and
// that first reading steps over these.
#pragma once

#include <span>
#include <string_view>

namespace kobalnch {

struct ToolkitOption {
  std::string_view name;  // without its dashes: Qt takes "-style" and "--style" alike
  bool takesValue;        // as the next argument, or after "=" in the same one
};

// Those of the widgets, the window system (X11, Wayland) and the QML debugger.
std::span<const ToolkitOption> ToolkitOptions();

// The option named `name` (without dashes and without "=value"); null when it is none of them.
const ToolkitOption* FindToolkitOption(std::string_view name);

}  // namespace kobalnch
