/// @file ofPrintable.h
/// Text from a file or the network made safe to print on a terminal: a
/// setting's name in a recording, a monitor's name, a line of a settings
/// file. Raw, such text could hold an escape sequence that moves the cursor,
/// retitles the window or rings the bell, or a line end that forges the
/// next line of the log. Printed through ofPrintable it shows every byte and
/// does none of that.
#pragma once

#include <string>
#include <string_view>

/// The text with every control character written out: tab, line feed and
/// carriage return as \\t, \\n and \\r, a backslash as \\\\, the other C0
/// controls and DEL as \\xNN, the C1 controls (U+0080 to U+009F) as \\u00NN,
/// and each byte that is not part of valid UTF-8 as \\xNN. Printable ASCII
/// and valid UTF-8 pass unchanged. Time and size are linear in the text.
std::string ofPrintable(std::string_view text);
