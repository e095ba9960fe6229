// Reading the namespace and writing the page's messages, through
// nlohmann-json with its exceptions off: nothing the sketch answers throws.
#include "ControlsModel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

using nlohmann::json;

// The sketch's tree is three levels deep; a little room for other sketches.
constexpr int kMaxDepth = 16;
constexpr int kAccessWrite = 2;

std::string compact(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

bool kindOf(const std::string& typeTags, ParameterKind& kind) {
    if (typeTags == "f") {
        kind = ParameterKind::kFloat;
    } else if (typeTags == "i") {
        kind = ParameterKind::kInt;
    } else if (typeTags == "T" || typeTags == "F") {
        kind = ParameterKind::kBool;
    } else if (typeTags == "r") {
        kind = ParameterKind::kColour;
    } else if (typeTags == "s") {
        kind = ParameterKind::kText;
    } else {
        return false;
    }
    return true;
}

bool isColourText(const std::string& text) {
    if (text.size() != 9 || text[0] != '#') {
        return false;
    }
    for (std::size_t k = 1; k < text.size(); ++k) {
        if (std::isxdigit(static_cast<unsigned char>(text[k])) == 0) {
            return false;
        }
    }
    return true;
}

// The VALUE array kept only when it is one value of the control's kind; a
// text longer than a page may set is cut to that.
std::string valueOf(const json& node, ParameterKind kind) {
    const auto found = node.find("VALUE");
    if (found == node.end() || !found->is_array() || found->size() != 1) {
        return "";
    }
    json v = (*found)[0];
    switch (kind) {
        case ParameterKind::kFloat:
        case ParameterKind::kInt:
            return v.is_number() && std::isfinite(v.get<double>()) ? compact(json::array({v})) : "";
        case ParameterKind::kBool: return v.is_boolean() ? compact(json::array({v})) : "";
        case ParameterKind::kColour:
            return v.is_string() && isColourText(v.get<std::string>()) ? compact(json::array({v})) : "";
        case ParameterKind::kText: {
            if (!v.is_string()) {
                return "";
            }
            std::string text = v.get<std::string>();
            text.resize(std::min(text.size(), PageServerLimits::kMaxTextBytes));
            return compact(json::array({text}));
        }
    }
    return "";
}

void readRange(const json& node, Control& control) {
    const auto found = node.find("RANGE");
    if (found == node.end() || !found->is_array() || found->size() != 1 || !(*found)[0].is_object()) {
        return;
    }
    const json& range = (*found)[0];
    const auto min = range.find("MIN");
    const auto max = range.find("MAX");
    if (min == range.end() || max == range.end() || !min->is_number() || !max->is_number()) {
        return;
    }
    control.min = min->get<double>();
    control.max = max->get<double>();
    control.hasRange = std::isfinite(control.min) && std::isfinite(control.max) && control.min <= control.max;
}

// A control as the page reads it, with `value` standing for its value.
std::string entryText(const Control& c, const std::string& value) {
    json entry = {{"a", c.address}, {"g", c.group}, {"n", c.name}, {"k", std::string(1, static_cast<char>(c.kind))}};
    if (c.hasRange) {
        entry["min"] = c.min;
        entry["max"] = c.max;
    }
    std::string text = compact(entry);
    text.pop_back();  // the closing brace: the value goes last
    return text + ",\"v\":" + (value.empty() ? "null" : value) + "}";
}

// The longest a value of `kind` can be as JSON, so a view that fits now
// still fits after any change of value.
std::size_t longestValue(ParameterKind kind) {
    switch (kind) {
        case ParameterKind::kText:
            return 6 * PageServerLimits::kMaxTextBytes + 4;  // every byte \u00XX, quotes, brackets
        case ParameterKind::kColour: return 13;              // ["#RRGGBBAA"]
        default: return 32;                                  // [-1.7976931348623157e+308]
    }
}

constexpr std::string_view kStateOpen = "{\"controls\":[";
// "],\"left\":" and a count of at most 20 digits, "}".
constexpr std::size_t kStateCloseRoom = 9 + 20 + 1;

class NamespaceWalk {
public:
    explicit NamespaceWalk(ControlsNamespace& out) : out_(out) {}

    void node(const json& n, int depth) {
        if (!n.is_object() || depth > kMaxDepth) {
            return;
        }
        const auto contents = n.find("CONTENTS");
        if (contents != n.end() && contents->is_object()) {
            for (const auto& child : contents->items()) {
                node(child.value(), depth + 1);
            }
        }
        const auto type = n.find("TYPE");
        if (type != n.end()) {
            parameter(n, type->is_string() ? type->get<std::string>() : "");
        }
    }

private:
    void parameter(const json& n, const std::string& typeTags) {
        Control c;
        const auto path = n.find("FULL_PATH");
        const auto access = n.find("ACCESS");
        const bool writable =
            access == n.end() || (access->is_number_integer() && (access->get<int>() & kAccessWrite) != 0);
        if (!writable || !kindOf(typeTags, c.kind) || path == n.end() || !path->is_string() ||
            !isParameterAddress(path->get<std::string>()) || out_.controls.size() == PageServerLimits::kMaxControls) {
            ++out_.leftOut;
            return;
        }
        c.address = path->get<std::string>();
        const std::size_t slash = c.address.rfind('/');
        c.group = slash == 0 ? "/" : c.address.substr(0, slash);
        c.name = c.address.substr(slash + 1);
        readRange(n, c);
        c.value = valueOf(n, c.kind);
        const std::size_t room = entryText(c, "").size() - 4 + longestValue(c.kind) + 1;  // "null" out, a comma in
        if (used_ + room + kStateCloseRoom > PageServerLimits::kMaxControlsMessageBytes) {
            ++out_.leftOut;
            return;
        }
        used_ += room;
        out_.controls.push_back(std::move(c));
    }

    ControlsNamespace& out_;
    std::size_t used_ = kStateOpen.size();
};

}  // namespace

ControlsNamespace readControlsNamespace(std::string_view text) {
    ControlsNamespace out;
    if (text.size() > PageServerLimits::kMaxNamespaceBytes) {
        out.problem =
            "the sketch's namespace is larger than " + std::to_string(PageServerLimits::kMaxNamespaceBytes) + " bytes";
        return out;
    }
    // Deeper than a namespace goes is dropped as it is read, so no walk
    // below recurses further than kMaxDepth.
    const json::parser_callback_t shallow = [](int depth, json::parse_event_t, json&) { return depth <= kMaxDepth; };
    const json tree = json::parse(text.begin(), text.end(), shallow, false);
    if (tree.is_discarded() || !tree.is_object()) {
        out.problem = "the sketch's OSCQuery answer is not a namespace";
        return out;
    }
    NamespaceWalk(out).node(tree, 0);
    return out;
}

std::string controlsStateMessage(const ControlsNamespace& controls) {
    if (!controls.problem.empty()) {
        std::string why = controls.problem;
        why.resize(std::min(why.size(), PageServerLimits::kMaxTextBytes));
        return compact(json{{"away", why}});
    }
    std::string text(kStateOpen);
    for (std::size_t i = 0; i < controls.controls.size(); ++i) {
        text += (i == 0 ? "" : ",") + entryText(controls.controls[i], controls.controls[i].value);
    }
    return text + "],\"left\":" + std::to_string(controls.leftOut) + "}";
}

std::string controlsValuesMessage(const ControlsNamespace& controls, const std::vector<std::size_t>& changed) {
    std::string text = "{\"values\":{";
    bool first = true;
    for (const std::size_t i : changed) {
        const Control& c = controls.controls.at(i);
        text += (first ? "\"" : ",\"") + c.address + "\":" + (c.value.empty() ? "null" : c.value);
        first = false;
    }
    return text + "}}";
}

bool parameterFits(const Control& control, const ParameterSet& set) {
    return control.address == set.address && control.kind == set.kind;
}
