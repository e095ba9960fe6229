// Walks an OSC 1.0 packet (with the type tags oscpack also understands) and
// reports the first structural fault. Offsets are kept as size_t relative to
// the element start, so no declared size can move a pointer out of bounds.
#include "ofxOscPacketCheck.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kAlignment = 4;
constexpr std::size_t kInt32Size = 4;
constexpr std::size_t kInt64Size = 8;
constexpr char kBundleTag[] = "#bundle";                                   // eight bytes with its terminator
// The array size counts the terminator, so the header is 8 + 8 = 16 bytes.
constexpr std::size_t kBundleHeaderSize = sizeof kBundleTag + kInt64Size;  // tag + time tag
// oscpack stores element sizes in an int32 and refuses anything larger.
constexpr std::size_t kMaxElementSize = 0x7FFFFFFC;

// Adds 3 and clears the two low bits: 5 becomes 8, while 8 stays 8.
std::size_t roundUp4(std::size_t n) { return (n + kAlignment - 1) & ~(kAlignment - 1); }

// Reading through unsigned char keeps a byte of 0x80 or more from being sign-extended, and going
// byte by byte needs no alignment. Bytes 00 00 01 02 give 258.
std::uint32_t readBigEndian32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
}

// A string starting at offset pos: terminated before size and padded with
// zeros to the next multiple of four. On success stores the offset after it.
const char* checkString(const char* data, std::size_t size, std::size_t pos, std::size_t* next) {
    // The pos test covers a string tag with no bytes left, and the search stops at the element's
    // end.
    const void* nul = pos < size ? std::memchr(data + pos, '\0', size - pos) : nullptr;
    if (nul == nullptr) {
        return "unterminated string";
    }
    // The 1 counts the terminator: "/ab" has it at offset 3 and ends at 4, "/abc" has it at 4 and
    // ends at 8.
    std::size_t end = roundUp4(static_cast<std::size_t>(static_cast<const char*>(nul) - data) + 1);
    if (end > size) {
        return "string padding runs past the end";
    }
    for (const char* p = static_cast<const char*>(nul); p < data + end; ++p) {
        if (*p != '\0') {
            return "string padding is not zero";
        }
    }
    *next = end;
    return nullptr;
}

// Advances pos past one argument of the given type tag.
const char* checkArgument(char tag, const char* data, std::size_t size, std::size_t* pos, int* arrayDepth) {
    // Cannot wrap, because pos only moves forward after a bounds check and so never passes size.
    std::size_t remaining = size - *pos;
    switch (tag) {
        // These four tags take up no argument bytes, so pos stays. A message holding one passes
        // here, but the decoder later leaves it out whole.
        case 'T':
        case 'F':
        case 'N':
        case 'I': return nullptr;
        case '[': ++*arrayDepth; return nullptr;
        case ']':
            // Tested before the decrement, so "][" is refused although its brackets balance in
            // number.
            if (*arrayDepth == 0) {
                return "array closed before it was opened";
            }
            --*arrayDepth;
            return nullptr;
        case 'i':
        case 'f':
        case 'c':
        case 'r':
        case 'm':
            if (remaining < kInt32Size) {
                return "argument runs past the end";
            }
            *pos += kInt32Size;
            return nullptr;
        case 'h':
        case 't':
        case 'd':
            if (remaining < kInt64Size) {
                return "argument runs past the end";
            }
            *pos += kInt64Size;
            return nullptr;
        case 's':
        case 'S': return checkString(data, size, *pos, pos);
        case 'b': {
            if (remaining < kInt32Size) {
                return "blob size runs past the end";
            }
            std::size_t blobSize = readBigEndian32(data + *pos);
            // The size field was checked above, so the subtraction cannot wrap. With 12 bytes
            // remaining, a blob of 5 pads to 8, just fits, and moves pos by 12.
            if (roundUp4(blobSize) > remaining - kInt32Size) {
                return "blob runs past the end";
            }
            *pos += kInt32Size + roundUp4(blobSize);
            return nullptr;
        }
        default: return "unknown type tag";
    }
}

const char* checkMessage(const char* data, std::size_t size) {
    std::size_t pos = 0;
    if (const char* fault = checkString(data, size, 0, &pos)) {
        return fault;
    }
    if (pos == size) {
        return nullptr;  // address only: no type tags, no arguments
    }
    if (data[pos] != ',') {
        return "type tags missing";
    }
    // Remembered now because the next call moves pos on to the first argument; the loop then walks
    // tags and arguments side by side.
    std::size_t tags = pos + 1;
    if (const char* fault = checkString(data, size, pos, &pos)) {
        return fault;
    }
    int arrayDepth = 0;
    for (const char* tag = data + tags; *tag != '\0'; ++tag) {
        if (const char* fault = checkArgument(*tag, data, size, &pos, &arrayDepth)) {
            return fault;
        }
    }
    return arrayDepth == 0 ? nullptr : "array not closed";
}

const char* checkElement(const char* data, std::size_t size, int depth);

const char* checkBundle(const char* data, std::size_t size, int depth) {
    // The outermost bundle has depth 0, so depth 32 is still accepted and 33 is refused.
    if (depth > kOfxOscMaxBundleDepth) {
        return "bundles nested too deeply";
    }
    // Must precede the tag comparison, which reads eight bytes. A bundle of exactly 16 bytes is
    // valid and holds no elements.
    if (size < kBundleHeaderSize) {
        return "bundle shorter than its header";
    }
    if (std::memcmp(data, kBundleTag, sizeof kBundleTag) != 0) {
        return "bad bundle tag";
    }
    for (std::size_t pos = kBundleHeaderSize; pos < size;) {
        if (size - pos < kInt32Size) {
            return "bundle element size runs past the end";
        }
        std::size_t elementSize = readBigEndian32(data + pos);
        pos += kInt32Size;
        // Compared with the bytes left rather than added to pos, so a declared size such as
        // 0xFFFFFFFC is refused before it forms any offset.
        if (elementSize > size - pos) {
            return "bundle element runs past the end";
        }
        // The element is checked as a packet of its own, with offsets from its own start, so
        // nothing inside it can reach into its neighbour.
        if (const char* fault = checkElement(data + pos, elementSize, depth + 1)) {
            return fault;
        }
        pos += elementSize;
    }
    return nullptr;
}

const char* checkElement(const char* data, std::size_t size, int depth) {
    // Comes first because the choice below reads data[0]; it also stops a null pointer with size
    // 0.
    if (size == 0) {
        return "empty element";
    }
    if (size % kAlignment != 0) {
        return "size is not a multiple of four";
    }
    if (size > kMaxElementSize) {
        return "element too large";
    }
    // The first byte alone decides, so "#foo" is treated as a bundle and refused there instead of
    // being read as an address.
    return data[0] == '#' ? checkBundle(data, size, depth) : checkMessage(data, size);
}

}  // namespace

const char* ofxOscFindPacketFault(const char* data, std::size_t size) {
    if (data == nullptr && size != 0) {
        return "no data";
    }
    return checkElement(data, size, 0);
}
