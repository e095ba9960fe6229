/// @file ofUserFolders.h
/// Where a user's own settings live, found the way the XDG base directories
/// say, so that every program of the project keeps them in the same place.
#pragma once

#include <string>

/// $XDG_CONFIG_HOME when it is an absolute path, otherwise $HOME/.config
/// when HOME is set; "" when neither is. The folder is not made, and need
/// not exist.
std::string ofUserConfigFolder();
