// A strict reader for the page's records: bounded, exact, no locale.
#include "RemoteInput.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Turns one text frame from a phone page into a RemoteRecord, or into a RefusedFrame that gives
// the reason. parseRemoteFrame checks the length, splits the frame into views of its own bytes,
// then picks a reader by the first field. The readers check the field count before indexing and
// build a record from fields that were consumed to their last character. No state is kept between
// frames, and a single bad field refuses the whole frame, so a caller never sees half a record.
constexpr std::size_t kTouchFields = 3;
constexpr std::size_t kMotionFields = 4;

// Splits on single spaces into at most `limit` fields; false when there are
// more, or when a field is empty (two spaces, a leading or trailing space).
bool splitFields(std::string_view text, std::vector<std::string_view>& fields, std::size_t limit) {
    // On success there is at least one field, because an empty text gives one empty field and is
    // refused. Callers rely on this for fields[0] and for size() - 1. The views point into text
    // and must not outlive it.
    fields.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        const std::string_view field = text.substr(start, space == std::string_view::npos ? space : space - start);
        if (field.empty() || fields.size() == limit) {
            return false;
        }
        fields.push_back(field);
        if (space == std::string_view::npos) {
            return true;
        }
        start = space + 1;
    }
}

bool readNumber(std::string_view field, double& value) {
    // from_chars also takes "inf" and "nan"; the finiteness test below drops them.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end test refuses trailing characters: "0.5x" parses as 0.5 but stops at the x. Dropping
    // nan here matters to the callers, whose range tests are written as value < low or value >
    // high, both false for nan.
    return error == std::errc() && end == field.data() + field.size() && std::isfinite(value);
}

bool readTouchId(std::string_view field, std::uint32_t& id) {
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), id);
    // The unsigned target makes "-1" fail, and 4294967296 is reported as out of range instead of
    // wrapping to 0.
    return error == std::errc() && end == field.data() + field.size();
}

bool readUnitCoordinate(std::string_view field, float& coordinate) {
    double value = 0;
    if (!readNumber(field, value) || value < 0.0 || value > 1.0) {
        return false;
    }
    coordinate = static_cast<float>(value);
    return true;
}

RemoteRecord readTouches(const std::vector<std::string_view>& fields) {
    // "t" alone leaves 0 fields, which divides by three and gives an empty list, meaning all
    // fingers are lifted. "t 1 0.5" leaves 2 and is refused.
    if ((fields.size() - 1) % kTouchFields != 0) {
        return RefusedFrame{"touch fields not in threes"};
    }
    TouchList list;
    for (std::size_t i = 1; i < fields.size(); i += kTouchFields) {
        Touch t{};
        if (!readTouchId(fields[i], t.id)) {
            return RefusedFrame{"bad touch id"};
        }
        if (!readUnitCoordinate(fields[i + 1], t.x) || !readUnitCoordinate(fields[i + 2], t.y)) {
            return RefusedFrame{"touch position not a number in 0..1"};
        }
        // TouchSessions matches fingers by this id and counts the matches, so ids must be unique
        // within a list.
        for (const Touch& earlier : list.touches) {
            if (earlier.id == t.id) {
                return RefusedFrame{"touch id twice in one frame"};
            }
        }
        list.touches.push_back(t);
    }
    return list;
}

RemoteRecord readMotion(const std::vector<std::string_view>& fields) {
    if (fields.size() != 1 + kMotionFields) {
        return RefusedFrame{"motion needs four fields"};
    }
    double axis[3] = {0, 0, 0};
    for (std::size_t k = 0; k < 3; ++k) {
        // The bound is tested on the double, before the narrowing to float below.
        if (!readNumber(fields[k + 1], axis[k]) || std::fabs(axis[k]) > PageServerLimits::kMaxAcceleration) {
            return RefusedFrame{"acceleration not a number in range"};
        }
    }
    int angle = -1;
    const std::string_view a = fields[4];
    const auto [end, error] = std::from_chars(a.data(), a.data() + a.size(), angle);
    if (error != std::errc() || end != a.data() + a.size() ||
        (angle != 0 && angle != 90 && angle != 180 && angle != 270)) {
        return RefusedFrame{"screen angle not 0, 90, 180 or 270"};
    }
    return MotionReading{static_cast<float>(axis[0]), static_cast<float>(axis[1]), static_cast<float>(axis[2]), angle};
}

bool readInteger(std::string_view field, long long lowest, long long highest, double& value) {
    long long n = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), n);
    if (error != std::errc() || end != field.data() + field.size() || n < lowest || n > highest) {
        return false;
    }
    value = static_cast<double>(n);
    return true;
}

RemoteRecord readParameterText(ParameterSet set, std::string_view text) {
    if (text.size() > PageServerLimits::kMaxTextBytes) {
        return RefusedFrame{"parameter text too long"};
    }
    for (const char c : text) {
        if (c < ' ' || c > '~') {
            return RefusedFrame{"parameter text not printable ASCII"};
        }
    }
    set.text = std::string(text);
    return set;
}

// "p ADDRESS KIND VALUE...": the address and kind are checked here; whether
// the sketch has such a parameter is the bridge's to say.
RemoteRecord readParameterSet(std::string_view frame) {
    constexpr std::size_t kMaxValues = 4;
    std::vector<std::string_view> fields;
    const std::size_t kindEnd = frame.find(' ', frame.find(' ', 2) + 1);
    const std::string_view head = frame.substr(0, kindEnd);
    if (!splitFields(head, fields, 3) || fields.size() != 3 || fields[2].size() != 1) {
        return RefusedFrame{"parameter needs an address and a kind"};
    }
    ParameterSet set;
    if (!isParameterAddress(fields[1])) {
        return RefusedFrame{"not a parameter address"};
    }
    set.address = std::string(fields[1]);
    set.kind = static_cast<ParameterKind>(fields[2][0]);
    if (set.kind == ParameterKind::kText) {
        if (kindEnd == std::string_view::npos) {
            return RefusedFrame{"parameter text needs a space before it"};
        }
        return readParameterText(std::move(set), frame.substr(kindEnd + 1));
    }
    if (kindEnd == std::string_view::npos || !splitFields(frame.substr(kindEnd + 1), fields, kMaxValues)) {
        return RefusedFrame{"malformed parameter values"};
    }
    const auto readAll = [&](std::size_t count, auto read) {
        if (fields.size() != count) {
            return false;
        }
        for (std::size_t k = 0; k < count; ++k) {
            if (!read(fields[k], set.numbers[k])) {
                return false;
            }
        }
        return true;
    };
    bool valid = false;
    switch (set.kind) {
        case ParameterKind::kFloat:
            valid = readAll(1, [](std::string_view f, double& v) {
                return readNumber(f, v) && std::fabs(v) <= std::numeric_limits<float>::max();
            });
            break;
        case ParameterKind::kInt:
            valid = readAll(1, [](std::string_view f, double& v) {
                return readInteger(f, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max(), v);
            });
            break;
        case ParameterKind::kBool:
            valid = readAll(1, [](std::string_view f, double& v) { return readInteger(f, 0, 1, v); });
            break;
        case ParameterKind::kColour:
            valid = readAll(kMaxValues, [](std::string_view f, double& v) { return readInteger(f, 0, 255, v); });
            break;
        default: return RefusedFrame{"unknown parameter kind"};
    }
    if (!valid) {
        return RefusedFrame{"parameter value not of its kind"};
    }
    return set;
}

}  // namespace

bool isParameterAddress(std::string_view address) {
    if (address.empty() || address[0] != '/' || address.size() > PageServerLimits::kMaxAddressBytes) {
        return false;
    }
    for (const char c : address) {
        if (c <= ' ' || c > '~' || std::strchr("#*,?[]{}\"\\", c) != nullptr) {
            return false;
        }
    }
    return true;
}

RemoteRecord parseRemoteFrame(std::string_view frame) {
    if (frame.size() > PageServerLimits::kMaxRecordBytes) {
        return RefusedFrame{"frame too long"};
    }
    if (frame.substr(0, 2) == "p ") {
        return readParameterSet(frame);
    }
    std::vector<std::string_view> fields;
    if (!splitFields(frame, fields, 1 + PageServerLimits::kMaxTouchesPerPage * kTouchFields)) {
        return RefusedFrame{"malformed fields"};
    }
    if (fields[0] == "t") {
        return readTouches(fields);
    }
    if (fields[0] == "m") {
        return readMotion(fields);
    }
    if (fields[0] == "c") {
        return fields.size() == 1 ? RemoteRecord{ClearRequest{}} : RefusedFrame{"clear takes no fields"};
    }
    return RefusedFrame{"unknown record"};
}
