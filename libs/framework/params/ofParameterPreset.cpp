// Presets as JSON through nlohmann-json. The file is bounded before it is
// parsed and its nesting while it is parsed; every value then goes through
// the same check as a value from the network.
#include "ofParameterPreset.h"

#include <fcntl.h>     // Required for: open()
#include <sys/stat.h>  // Required for: fstat()
#include <unistd.h>    // Required for: close(), fsync()

#include <cerrno>
#include <cmath>    // Required for: std::isfinite()
#include <cstdio>   // Required for: std::rename(), std::remove()
#include <cstdlib>  // Required for: mkstemp()
#include <cstring>  // Required for: std::strerror()
#include <limits>
#include <type_traits>  // Required for: std::is_same_v
#include <nlohmann/json.hpp>

#include "ofDescriptorIo.h"

namespace {

using Json = nlohmann::json;

struct TooDeep {};

// A JSON number or array as the parameter value it can stand for.
bool valueOf(const Json& j, ofParameterValue* value) {
    if (j.is_boolean()) {
        *value = j.get<bool>();
        return true;
    }
    if (j.is_string()) {
        *value = j.get<std::string>();
        return true;
    }
    if (j.is_number_integer()) {
        const auto wide = j.is_number_unsigned() ? static_cast<long double>(j.get<std::uint64_t>())
                                                 : static_cast<long double>(j.get<std::int64_t>());
        if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max()) {
            *value = static_cast<int>(wide);
        } else {
            // Beyond an int: a float parameter takes it clamped, an int one refuses it.
            *value = wide > 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
        }
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!std::isfinite(d)) {
            *value = static_cast<float>(d);  // refused by the parameter as not finite
        } else {
            constexpr double kMax = std::numeric_limits<float>::max();
            *value = static_cast<float>(d > kMax ? kMax : d < -kMax ? -kMax : d);
        }
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float channel[4] = {0.0f, 0.0f, 0.0f, 255.0f};
        for (std::size_t i = 0; i < j.size(); ++i) {
            ofParameterValue c;
            if (!j[i].is_number() || !valueOf(j[i], &c)) {
                return false;
            }
            channel[i] = std::holds_alternative<int>(c) ? static_cast<float>(std::get<int>(c)) : std::get<float>(c);
        }
        *value = ofColor(channel[0], channel[1], channel[2], channel[3]);
        return true;
    }
    return false;
}

void collect(const Json& object, const std::string& prefix, std::vector<ofParameterPreset::Entry>& out) {
    for (const auto& [name, j] : object.items()) {
        const std::string path = prefix + name;
        if (j.is_object()) {
            collect(j, path + "/", out);
            continue;
        }
        ofParameterPreset::Entry entry;
        entry.path = path;
        if (!valueOf(j, &entry.value)) {
            entry.unsupported = "a " + std::string(j.type_name()) + " is no parameter's value";
        }
        out.push_back(std::move(entry));
    }
}

Json jsonOf(const ofParameterValue& value) {
    return std::visit(
        [](const auto& v) -> Json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, ofColor>) {
                return Json::array({v.r, v.g, v.b, v.a});
            } else {
                return v;
            }
        },
        value);
}

Json treeOf(const ofParameterGroup& group) {
    Json object = Json::object();
    for (const ofAbstractParameter* child : group) {
        if (const ofParameterGroup* g = child->asGroup()) {
            object[child->getName()] = treeOf(*g);
        } else {
            object[child->getName()] = jsonOf(static_cast<const ofValueParameter*>(child)->getValue());
        }
    }
    return object;
}

}  // namespace

std::string ofParameterPreset::parse(const std::string& text) {
    values.clear();
    Json top;
    try {
        // The callback sees each value's depth as it is parsed: a file of
        // nothing but brackets stops here rather than at the end of memory.
        top = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
            if (depth > kMaxDepth) {
                throw TooDeep{};
            }
            return true;
        });
    } catch (const TooDeep&) {
        return "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    } catch (const Json::exception& e) {
        return std::string("not JSON: ") + e.what();
    }
    if (!top.is_object()) {
        return "not a preset: its top is a " + std::string(top.type_name()) + ", not an object";
    }
    collect(top, "", values);
    return "";
}

std::string ofParameterPreset::readFile(const std::string& path) {
    values.clear();
    // Non-blocking, so that opening a fifo with no writer returns at once;
    // fstat then refuses it without a read.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return path + ": cannot open it: " + std::strerror(errno);
    }
    struct stat info {};
    std::string why;
    std::string text;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a regular file";
    } else if (static_cast<unsigned long long>(info.st_size) > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } else {
        // At most one byte past the limit: a file that grew since fstat is
        // caught without reading the rest of it.
        char chunk[8192];
        while (why.empty() && text.size() <= kMaxFileBytes) {
            const ssize_t got = ofReadSome(fd, chunk, sizeof chunk);
            if (got < 0) {
                why = std::string("cannot read it: ") + std::strerror(errno);
            } else if (got == 0) {
                break;
            } else {
                text.append(chunk, static_cast<std::size_t>(got));
            }
        }
        if (why.empty() && text.size() > kMaxFileBytes) {
            why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        }
    }
    close(fd);
    if (why.empty()) {
        why = parse(text);
    }
    if (!why.empty()) {
        values.clear();
        return path + ": " + why;
    }
    return "";
}

std::vector<std::string> ofParameterPreset::applyTo(ofParameterGroup& group) const {
    std::vector<std::string> problems;
    std::size_t unreported = 0;
    const auto report = [&](std::string line) {
        if (problems.size() < kMaxReportedProblems) {
            problems.push_back(std::move(line));
        } else {
            ++unreported;
        }
    };
    for (const Entry& entry : values) {
        ofValueParameter* parameter = group.findParameter(entry.path);
        const std::string fullPath = group.getPath() + "/" + entry.path;
        if (parameter == nullptr) {
            report(fullPath + ": no such parameter");
        } else if (!entry.unsupported.empty()) {
            report(fullPath + ": " + entry.unsupported);
        } else {
            ofParameterSetResult result = parameter->setValue(entry.value);
            if (!result.reason.empty()) {
                report(std::move(result.reason));
            }
        }
    }
    if (unreported > 0) {
        problems.push_back("and " + std::to_string(unreported) + " more problems in the preset");
    }
    return problems;
}

std::string ofPresetJson(const ofParameterGroup& group) { return treeOf(group).dump(2) + "\n"; }

std::string ofSavePreset(const ofParameterGroup& group, const std::string& path) {
    const std::string text = ofPresetJson(group);
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return path + ": cannot write beside it: " + std::strerror(errno);
    }
    const bool written = ofWriteAll(fd, text.data(), text.size());
    const int savedErrno = errno;
    // mkstemp makes the file private; a preset is as readable as any file saved here.
    const bool complete = written && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    close(fd);
    if (!complete || std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string why = path + ": cannot write it: " + std::strerror(complete ? errno : savedErrno);
        std::remove(temporary.c_str());
        return why;
    }
    return "";
}
