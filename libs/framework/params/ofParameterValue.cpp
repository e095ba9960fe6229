// Names and comparisons of parameter values.
#include "ofParameterValue.h"

#include <type_traits>  // Required for: std::decay_t, std::is_same_v

const char* ofParameterTypeName(ofParameterType type) {
    switch (type) {
        case ofParameterType::Float: return "float";
        case ofParameterType::Int: return "int";
        case ofParameterType::Boolean: return "bool";
        case ofParameterType::Color: return "color";
        case ofParameterType::String: return "string";
    }
    return "unknown";
}

ofParameterType ofParameterValueType(const ofParameterValue& value) {
    return static_cast<ofParameterType>(value.index());
}

bool ofParameterValuesEqual(const ofParameterValue& a, const ofParameterValue& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* ca = std::get_if<ofColor>(&a)) {
        const ofColor& cb = std::get<ofColor>(b);
        return ca->r == cb.r && ca->g == cb.g && ca->b == cb.b && ca->a == cb.a;
    }
    return std::visit(
        [&b](const auto& va) {
            using V = std::decay_t<decltype(va)>;
            if constexpr (std::is_same_v<V, ofColor>) {
                return false;  // handled above
            } else {
                return va == std::get<V>(b);
            }
        },
        a);
}
