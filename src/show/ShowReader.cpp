// The recording's reader: one pass over the bytes checks the magic, the
// version, the header and every block (length, checksum, each record), and
// keeps where each frame's records lie; frames are decoded again when played.
#include "ShowReader.h"

#include <fcntl.h>   // Required for: open()
#include <unistd.h>  // Required for: read(), close()

#include <algorithm>  // Required for: std::min()
#include <cerrno>
#include <cstring>  // Required for: std::memcmp(), std::memcpy(), std::strerror()

namespace show {

namespace {

// Reads little-endian fields from a range of bytes, and says where it was
// when they ran out.
class Cursor {
public:
    Cursor(const std::uint8_t* data, std::size_t begin, std::size_t end) : data_(data), pos_(begin), end_(end) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return end_ - pos_; }
    bool atEnd() const { return pos_ == end_; }

    bool u8(std::uint8_t* v) {
        if (remaining() < 1) {
            return false;
        }
        *v = data_[pos_++];
        return true;
    }
    bool u16(std::uint16_t* v) {
        if (remaining() < 2) {
            return false;
        }
        *v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }
    bool u32(std::uint32_t* v) {
        if (remaining() < 4) {
            return false;
        }
        *v = 0;
        for (int i = 3; i >= 0; --i) {
            *v = (*v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
        }
        pos_ += 4;
        return true;
    }
    bool i32(std::int32_t* v) {
        std::uint32_t u = 0;
        if (!u32(&u)) {
            return false;
        }
        std::memcpy(v, &u, sizeof u);
        return true;
    }
    bool str(std::string* s) {
        std::uint16_t size = 0;
        if (!u16(&size) || remaining() < size) {
            return false;
        }
        s->assign(reinterpret_cast<const char*>(data_ + pos_), size);
        pos_ += size;
        return true;
    }
    void skip(std::size_t n) { pos_ += n; }

private:
    const std::uint8_t* data_;
    std::size_t pos_;
    std::size_t end_;
};

ReadFault faultAt(std::size_t offset, std::string what) { return ReadFault{offset, std::move(what)}; }

// Decodes one record at the cursor. On failure the fault names the record's
// first byte, or the field that ran past the frame.
bool decodeRecord(Cursor& in, Event* event, ReadFault* fault) {
    const std::size_t start = in.offset();
    std::uint8_t kindByte = 0;
    in.u8(&kindByte);
    const auto kind = static_cast<RecordKind>(kindByte);
    event->kind = kind;
    const auto ranOut = [&](const char* what) {
        *fault = faultAt(start, std::string("the frame ends inside a record (") + what + ")");
        return false;
    };
    switch (kind) {
        case RecordKind::MousePressed:
        case RecordKind::MouseReleased:
        case RecordKind::MouseDragged: {
            std::int32_t v[3];
            if (!in.i32(&v[0]) || !in.i32(&v[1]) || !in.i32(&v[2])) {
                return ranOut("a mouse button event");
            }
            event->x = v[0];
            event->y = v[1];
            event->button = v[2];
            return true;
        }
        case RecordKind::MouseMoved:
        case RecordKind::Resized: {
            std::int32_t v[2];
            if (!in.i32(&v[0]) || !in.i32(&v[1])) {
                return ranOut(kind == RecordKind::Resized ? "a window size" : "a mouse move");
            }
            if (kind == RecordKind::Resized &&
                (v[0] < 0 || v[1] < 0 || v[0] > kMaxWindowSide || v[1] > kMaxWindowSide)) {
                *fault = faultAt(start, "the window size " + std::to_string(v[0]) + "x" + std::to_string(v[1]) +
                                            " is not a size (the file is corrupted)");
                return false;
            }
            event->x = v[0];
            event->y = v[1];
            return true;
        }
        case RecordKind::KeyPressed:
        case RecordKind::KeyReleased: {
            std::int32_t key = 0;
            if (!in.i32(&key)) {
                return ranOut("a key");
            }
            event->x = key;
            return true;
        }
        case RecordKind::OscMessage:
        case RecordKind::Parameter: {
            std::string address;
            std::uint16_t count = 0;
            if (!in.str(&address) || !in.u16(&count)) {
                return ranOut("an OSC message");
            }
            event->message.clear();
            event->message.setAddress(address);
            for (std::uint16_t i = 0; i < count; ++i) {
                const std::size_t argStart = in.offset();
                std::uint8_t tag = 0;
                if (!in.u8(&tag)) {
                    return ranOut("an OSC argument");
                }
                if (tag == 'i' || tag == 'f') {
                    std::uint32_t bits = 0;
                    if (!in.u32(&bits)) {
                        return ranOut("an OSC argument");
                    }
                    if (tag == 'i') {
                        event->message.addIntArg(static_cast<std::int32_t>(bits));
                    } else {
                        float value = 0.0f;
                        std::memcpy(&value, &bits, sizeof value);
                        event->message.addFloatArg(value);
                    }
                } else if (tag == 's') {
                    std::string s;
                    if (!in.str(&s)) {
                        return ranOut("an OSC argument");
                    }
                    event->message.addStringArg(std::move(s));
                } else {
                    *fault = faultAt(argStart,
                                     "unknown OSC argument type " + std::to_string(tag) + " (the file is corrupted)");
                    return false;
                }
            }
            return true;
        }
        case RecordKind::Update:
        case RecordKind::IdleClear: return true;
    }
    *fault = faultAt(start, "unknown record kind " + std::to_string(kindByte) + " (the file is corrupted)");
    return false;
}

}  // namespace

bool Recording::parse(std::vector<std::uint8_t> fileBytes, ReadFault* fault) {
    bytes_ = std::move(fileBytes);
    frames_.clear();
    header_ = Header();
    ended_ = false;
    cutOffset_ = 0;
    const std::size_t size = bytes_.size();
    if (size == 0) {
        *fault = faultAt(0, "the file is empty");
        return false;
    }
    if (std::memcmp(bytes_.data(), kMagic, std::min(size, kMagicSize)) != 0) {
        *fault = faultAt(0, "not a particles recording (it does not start as one)");
        return false;
    }
    Cursor in(bytes_.data(), std::min(size, kMagicSize), size);
    const auto headerCut = [&](const char* what) {
        *fault = faultAt(in.offset(), std::string("the file ends inside its header (") + what + ")");
        return false;
    };
    if (size < kMagicSize) {
        return headerCut("the magic");
    }
    std::uint16_t version = 0;
    if (!in.u16(&version)) {
        return headerCut("the version");
    }
    if (version > kFormatVersion) {
        *fault = faultAt(kMagicSize, "recorded by a newer particles: format version " + std::to_string(version) +
                                         ", this one reads version " + std::to_string(kFormatVersion) + " and older");
        return false;
    }
    if (version == 0) {
        *fault = faultAt(kMagicSize, "format version 0 does not exist (the file is corrupted)");
        return false;
    }
    if (!in.u32(&header_.seed)) {
        return headerCut("the seed");
    }
    const std::size_t sizeOffset = in.offset();
    if (!in.i32(&header_.width) || !in.i32(&header_.height)) {
        return headerCut("the window size");
    }
    if (header_.width <= 0 || header_.height <= 0 || header_.width > kMaxWindowSide ||
        header_.height > kMaxWindowSide) {
        *fault = faultAt(sizeOffset, "the window size " + std::to_string(header_.width) + "x" +
                                         std::to_string(header_.height) + " is not a size (the file is corrupted)");
        return false;
    }
    std::uint16_t settingCount = 0;
    if (!in.u16(&settingCount)) {
        return headerCut("the number of settings");
    }
    for (std::uint16_t i = 0; i < settingCount; ++i) {
        const std::size_t settingStart = in.offset();
        std::string name;
        std::string value;
        if (!in.str(&name) || !in.str(&value)) {
            *fault = faultAt(settingStart, "the file ends inside its header (setting " + std::to_string(i) + ")");
            return false;
        }
        header_.settings.emplace_back(std::move(name), std::move(value));
    }

    while (!in.atEnd()) {
        const std::size_t blockStart = in.offset();
        std::uint8_t kind = 0;
        std::uint32_t length = 0;
        in.u8(&kind);
        if (kind != static_cast<std::uint8_t>(BlockKind::Frame) && kind != static_cast<std::uint8_t>(BlockKind::End)) {
            *fault = faultAt(blockStart, "unknown block kind " + std::to_string(kind) + " after frame " +
                                             std::to_string(frames_.size()) + " (the file is corrupted)");
            return false;
        }
        if (!in.u32(&length) || (length <= kMaxFramePayload && in.remaining() < std::size_t{length} + kBlockTailSize)) {
            break;  // the last block was being written when the recording was cut
        }
        if (length > kMaxFramePayload) {
            *fault = faultAt(blockStart + 1, "a block of " + std::to_string(length) +
                                                 " bytes is longer than any frame (the file is corrupted)");
            return false;
        }
        const std::size_t payload = in.offset();
        in.skip(length);
        std::uint32_t storedCrc = 0;
        in.u32(&storedCrc);
        if (crc32(bytes_.data() + payload, length) != storedCrc) {
            *fault = faultAt(blockStart, "frame " + std::to_string(frames_.size()) +
                                             " does not match its checksum (the file is corrupted)");
            return false;
        }
        if (kind == static_cast<std::uint8_t>(BlockKind::End)) {
            if (length != 0 || !in.atEnd()) {
                *fault = faultAt(length != 0 ? payload : in.offset(),
                                 "bytes after the end of the recording (the file is corrupted)");
                return false;
            }
            ended_ = true;
            break;
        }
        Cursor records(bytes_.data(), payload, payload + length);
        int updates = 0;
        while (!records.atEnd()) {
            Event event;
            if (!decodeRecord(records, &event, fault)) {
                fault->what = "frame " + std::to_string(frames_.size()) + ": " + fault->what;
                return false;
            }
            updates += event.kind == RecordKind::Update ? 1 : 0;
        }
        if (updates != 1) {
            *fault = faultAt(payload, "frame " + std::to_string(frames_.size()) + " has " + std::to_string(updates) +
                                          " update marks instead of one (the file is corrupted)");
            return false;
        }
        frames_.push_back(FrameSpan{payload, length});
        cutOffset_ = in.offset();
    }
    if (frames_.empty()) {
        *fault = faultAt(in.offset(), "the recording holds no frame");
        return false;
    }
    return true;
}

std::vector<Event> Recording::frame(std::size_t index) const {
    std::vector<Event> events;
    const FrameSpan& span = frames_.at(index);
    Cursor records(bytes_.data(), span.begin, span.begin + span.size);
    ReadFault unused;
    while (!records.atEnd()) {
        events.emplace_back();
        decodeRecord(records, &events.back(), &unused);  // checked whole by parse()
    }
    return events;
}

bool readRecordingFile(const std::string& path, Recording* recording, ReadFault* fault) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *fault = faultAt(0, std::string("cannot open it: ") + std::strerror(errno));
        return false;
    }
    // Grown as bytes arrive, never sized from what the file claims.
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[1 << 16];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            *fault = faultAt(bytes.size(), std::string("cannot read it: ") + std::strerror(errno));
            close(fd);
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    close(fd);
    return recording->parse(std::move(bytes), fault);
}

}  // namespace show
