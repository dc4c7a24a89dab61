#pragma once
// The desktop's way to open an address the game asks for (a store page): handed to the desktop's
// opener as one argument when a display is there, never through a shell.

#include <string>

namespace app {

/// True for the addresses the desktop may open: http and https links.
bool IsOpenableUrl(const std::string& url);
/// Starts xdg-open with the address when the session has a display; logs why not otherwise.
void OpenUrlOnDesktop(const std::string& url);

}  // namespace app
