// Files only their owner may read: the certificate's key and the kept token
// live in a folder of mode 0700 under the user's configuration folder.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/particles-phone-remote, or ~/.config/particles-phone-remote,
// created (mode 0700) when missing. Throws std::runtime_error when neither
// variable is set or the folder cannot be made.
std::string phoneRemoteConfigDir();

// Replaces path with content; the file is created with mode 0600 before a
// byte is written, so the secret is never readable by others, even briefly.
// Throws std::runtime_error on failure.
void writePrivateFile(const std::string& path, const std::string& content);
