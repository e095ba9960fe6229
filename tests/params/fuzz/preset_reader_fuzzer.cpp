// Feeds arbitrary bytes to the preset reader as a file's text, then applies
// what it accepted to a small tree of every parameter type, as a sketch
// starting with that preset would. The text is a heap copy of exactly the
// input's size, which AddressSanitizer guards at its end.
// Build and run: see CMakeLists.txt beside this file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ofParameter.h"
#include "ofParameterGroup.h"
#include "ofParameterPreset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ofParameterGroup root{"param"};
    static ofParameterGroup group{"g"};
    static ofParameter<float> f{"f", 1.0f, -10.0f, 10.0f};
    static ofParameter<int> i{"i", 1, 0, 100};
    static ofParameter<bool> b{"b", false};
    static ofParameter<ofColor> c{"c", ofColor(1, 2, 3)};
    static ofParameter<std::string> s{"s", "x"};
    static const bool built = [] {
        group.add(f);
        group.add(c);
        root.add(group);
        root.add(i);
        root.add(b);
        root.add(s);
        return true;
    }();
    (void)built;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ofParameterPreset preset;
    if (preset.parse(text).empty()) {
        preset.applyTo(root);
    }
    return 0;
}
