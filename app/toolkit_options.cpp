#include "app/toolkit_options.h"

#include <algorithm>
#include <array>

namespace kobalnch {

namespace {

constexpr std::array kOptions{
    // Every Qt program with widgets.
    ToolkitOption{"style", true},
    ToolkitOption{"stylesheet", true},
    ToolkitOption{"widgetcount", false},
    ToolkitOption{"reverse", false},
    ToolkitOption{"qmljsdebugger", true},
    ToolkitOption{"platform", true},
    ToolkitOption{"platformpluginpath", true},
    ToolkitOption{"platformtheme", true},
    ToolkitOption{"plugin", true},
    ToolkitOption{"qwindowgeometry", true},
    ToolkitOption{"qwindowicon", true},
    ToolkitOption{"qwindowtitle", true},
    ToolkitOption{"session", true},
    ToolkitOption{"dialogs", true},
    ToolkitOption{"fontengine", true},
    // The X11 window system's.
    ToolkitOption{"display", true},
    ToolkitOption{"geometry", true},
    ToolkitOption{"title", true},
    ToolkitOption{"icon", true},
    ToolkitOption{"name", true},
    ToolkitOption{"sync", false},
    ToolkitOption{"nograb", false},
    ToolkitOption{"dograb", false},
};

}  // namespace

std::span<const ToolkitOption> ToolkitOptions() { return kOptions; }

const ToolkitOption* FindToolkitOption(std::string_view name) {
  const auto found =
      std::find_if(kOptions.begin(), kOptions.end(),
                   [name](const ToolkitOption& option) { return option.name == name; });
  return found != kOptions.end() ? &*found : nullptr;
}

}  // namespace kobalnch
