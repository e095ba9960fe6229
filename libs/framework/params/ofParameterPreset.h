/// @file ofParameterPreset.h
/// Presets: the values of a parameter tree kept in a JSON file, nested as
/// the groups are, each parameter by its name:
///
/// @code{.json}
/// { "trail": { "jitter": 3.0 }, "colour": { "background": [255, 100, 0, 255] } }
/// @endcode
///
/// A float is a number, an int a whole number, a bool true or false, a
/// colour an array of three or four numbers (red, green, blue and alpha,
/// 0-255), a string a string. Reading a preset never trusts it: the file is
/// read only when it is a regular file of at most kMaxFileBytes (a fifo or a
/// device is refused without waiting on it), and each value goes through its
/// parameter's check. Names the tree does not have, values of the wrong type
/// and values clamped into range are reported by path; the rest is applied.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ofParameterGroup.h"

/// Values for parameters by path, as read from a preset.
class ofParameterPreset {
public:
    /// The largest preset file, in bytes: far beyond any real tree's values.
    static constexpr std::size_t kMaxFileBytes = 256 * 1024;
    /// Groups nest at most this deep in a preset.
    static constexpr int kMaxDepth = 16;
    /// Problems reported by name at most, per application; a last line counts the rest.
    static constexpr std::size_t kMaxReportedProblems = 16;

    /// Reads JSON text (an object at the top). Returns "", or one line when
    /// it is not JSON, its top is not an object, or it nests deeper than
    /// kMaxDepth; nothing is kept then.
    std::string parse(const std::string& text);
    /// Reads the file at path and parses it. Returns "", or one line naming
    /// the file when it cannot be opened, is not a regular file, is larger
    /// than kMaxFileBytes or does not parse.
    std::string readFile(const std::string& path);

    /// Sets every value on the parameter at its path beneath group, on the
    /// main thread, firing the parameters' events. Returns one line per
    /// problem, naming the parameter's path: no such parameter, a value it
    /// refused, a value clamped into range (applied clamped). At most
    /// kMaxReportedProblems lines and one line with the count of the others.
    std::vector<std::string> applyTo(ofParameterGroup& group) const;

    /// True when the preset holds no value.
    bool empty() const { return values.empty(); }

    /// One value read: the path relative to the top group ("trail/jitter")
    /// and the value as the file gave it (or, when it fits no parameter
    /// type, why in `unsupported`).
    struct Entry {
        std::string path;         ///< relative to the top group
        ofParameterValue value;   ///< as written in the file
        std::string unsupported;  ///< why the value fits no type; empty when it fits
    };
    /// The values, group by group, names in alphabetical order.
    const std::vector<Entry>& entries() const { return values; }

private:
    std::vector<Entry> values;
};

/// The JSON text of the current value of every parameter beneath group, as
/// a preset holds them. Main thread only.
std::string ofPresetJson(const ofParameterGroup& group);

/// Writes ofPresetJson(group) to path: first to a temporary file beside it,
/// then renamed over it, so that a crash never leaves half a preset. Returns
/// "", or one line when it cannot be written.
std::string ofSavePreset(const ofParameterGroup& group, const std::string& path);
