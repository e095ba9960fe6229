// The address as a QR code drawn with text, so a phone's camera can open it
// from the terminal. Two module rows per text line (upper and lower half
// blocks), dark modules in the terminal's foreground colour on a light
// background, with the four-module quiet zone readers need.
#pragma once

#include <string>

// The drawing, one line per two module rows, each ending in "\n". With
// `colour`, ANSI codes pin black on white so a dark terminal shows it the
// right way round; without, the characters alone (for files and pipes).
// Empty when the text does not fit a QR code.
std::string terminalQr(const std::string& text, bool colour);
