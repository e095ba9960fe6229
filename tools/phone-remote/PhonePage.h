// The page a phone opens: one HTML file with its script inline, embedded in
// the program when it is built (from page.html beside this header).
#pragma once

#include <string_view>

std::string_view phonePage();
