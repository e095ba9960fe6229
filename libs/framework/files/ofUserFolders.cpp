// A relative XDG_CONFIG_HOME is ignored, as the XDG base directories ask:
// it would name a different folder in every working directory.
#include "ofUserFolders.h"

#include <cstdlib>  // Required for: std::getenv()

std::string ofUserConfigFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::string(home) + "/.config";
    }
    return "";
}
