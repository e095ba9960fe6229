// The recording's reader: one pass over the bytes, as they arrive, checks
// the magic, the version, the header and every block (length, checksum,
// time, each record and what a frame may hold); frames are decoded again,
// in order, when played.
#include "ShowReader.h"

#include <fcntl.h>     // Required for: open()
#include <sys/stat.h>  // Required for: fstat()
#include <unistd.h>    // Required for: close()

#include <algorithm>  // Required for: std::min()
#include <cerrno>
#include <cstdio>   // Required for: std::snprintf()
#include <cstring>  // Required for: std::memcmp(), std::memcpy(), std::strerror()

#include "ofDescriptorIo.h"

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
    bool u64(std::uint64_t* v) {
        if (remaining() < 8) {
            return false;
        }
        *v = 0;
        for (int i = 7; i >= 0; --i) {
            *v = (*v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
        }
        pos_ += 8;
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
            // A window has at least one pixel each way: a resize to nothing
            // would end a windowed replay with the X server's error.
            if (kind == RecordKind::Resized &&
                (v[0] < 1 || v[1] < 1 || v[0] > kMaxWindowSide || v[1] > kMaxWindowSide)) {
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
                // Checked all the same; kept only as far as the sketch reads.
                const bool kept = i < kOscArgumentsKept;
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
                    if (!kept) {
                        continue;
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
                    if (kept) {
                        event->message.addStringArg(std::move(s));
                    }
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

// What a frame holds, counted as its records are checked.
struct FrameCounts {
    std::size_t updates = 0;
    std::size_t oscMessages = 0;
    std::size_t windowEvents = 0;
    std::size_t idleClears = 0;
};

void tally(const Event& event, FrameCounts* counts) {
    switch (event.kind) {
        case RecordKind::Update: ++counts->updates; break;
        case RecordKind::OscMessage: ++counts->oscMessages; break;
        case RecordKind::IdleClear: ++counts->idleClears; break;
        default: ++counts->windowEvents; break;
    }
}

// More than a live update can take: the file was not written by this program.
std::string overLimit(const FrameCounts& c) {
    if (c.oscMessages > kMaxOscMessagesPerFrame) {
        return "holds more than " + std::to_string(kMaxOscMessagesPerFrame) + " OSC messages";
    }
    if (c.windowEvents > kMaxWindowEventsPerFrame) {
        return "holds more than " + std::to_string(kMaxWindowEventsPerFrame) + " mouse, key and window events";
    }
    if (c.idleClears > 1) {
        return "holds more than one idle clear";
    }
    return "";
}

std::string seconds(std::uint64_t micros) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f s", static_cast<double>(micros) / 1e6);
    return text;
}

}  // namespace

void Recording::reset() {
    stage_ = Stage::FixedFields;
    pos_ = 0;
    settingsLeft_ = 0;
    version_ = 0;
    header_ = Header();
    firstBlock_ = 0;
    frames_ = 0;
    lastMicros_ = 0;
    endMicros_ = 0;
    widest_ = 0;
    highest_ = 0;
    ended_ = false;
    cutOffset_ = 0;
}

bool Recording::parse(std::vector<std::uint8_t> fileBytes, ReadFault* fault) {
    reset();
    bytes_ = std::move(fileBytes);
    if (bytes_.size() > kMaxRecordingBytes) {
        *fault = faultAt(kMaxRecordingBytes, "the file is longer than any recording this program plays (" +
                                                 std::to_string(kMaxRecordingBytes >> 30) + " GiB)");
        return false;
    }
    return checkMore(true, fault);
}

bool Recording::checkMore(bool atEof, ReadFault* fault) {
    if (stage_ == Stage::FixedFields && !checkFixedFields(atEof, fault)) {
        return false;
    }
    if (stage_ == Stage::SettingsList && !checkSettings(atEof, fault)) {
        return false;
    }
    if (stage_ == Stage::Blocks && !checkBlocks(atEof, fault)) {
        return false;
    }
    if (stage_ == Stage::Done && pos_ < bytes_.size()) {
        *fault = faultAt(pos_, "bytes after the end of the recording (the file is corrupted)");
        return false;
    }
    return true;
}

// The fixed fields: each is checked as soon as its bytes are there, so that
// a stream that is not a recording is refused at its first bytes.
bool Recording::checkFixedFields(bool atEof, ReadFault* fault) {
    const std::size_t size = bytes_.size();
    if (size == 0) {
        if (atEof) {
            *fault = faultAt(0, "the file is empty");
            return false;
        }
        return true;
    }
    if (std::memcmp(bytes_.data(), kMagic, std::min(size, kMagicSize)) != 0) {
        *fault = faultAt(0, "not a particles recording (it does not start as one)");
        return false;
    }
    struct Field {
        std::size_t start;
        std::size_t end;
        const char* name;
    };
    static const Field fields[] = {{0, 8, "the magic"},
                                   {8, 10, "the version"},
                                   {10, 14, "the seed"},
                                   {14, 22, "the window size"},
                                   {22, 24, "the number of settings"}};
    Cursor in(bytes_.data(), 0, size);
    for (const Field& field : fields) {
        if (size < field.end) {
            if (atEof) {
                *fault = faultAt(field.start == 0 ? size : field.start,
                                 std::string("the file ends inside its header (") + field.name + ")");
                return false;
            }
            return true;
        }
        if (field.start == 8) {
            in.skip(kMagicSize);
            in.u16(&version_);
            if (version_ > kFormatVersion) {
                *fault = faultAt(kMagicSize, "recorded by a newer particles: format version " +
                                                 std::to_string(version_) + ", this one reads version " +
                                                 std::to_string(kFormatVersion) + " and older");
                return false;
            }
            if (version_ == 0) {
                *fault = faultAt(kMagicSize, "format version 0 does not exist (the file is corrupted)");
                return false;
            }
        } else if (field.start == 10) {
            in.u32(&header_.seed);
        } else if (field.start == 14) {
            in.i32(&header_.width);
            in.i32(&header_.height);
            if (header_.width <= 0 || header_.height <= 0 || header_.width > kMaxWindowSide ||
                header_.height > kMaxWindowSide) {
                *fault = faultAt(14, "the window size " + std::to_string(header_.width) + "x" +
                                         std::to_string(header_.height) + " is not a size (the file is corrupted)");
                return false;
            }
        } else if (field.start == 22) {
            in.u16(&settingsLeft_);
        }
    }
    widest_ = header_.width;
    highest_ = header_.height;
    pos_ = in.offset();
    stage_ = Stage::SettingsList;
    return true;
}

bool Recording::checkSettings(bool atEof, ReadFault* fault) {
    while (settingsLeft_ > 0) {
        Cursor in(bytes_.data(), pos_, bytes_.size());
        std::string name;
        std::string value;
        if (!in.str(&name) || !in.str(&value)) {
            if (atEof) {
                *fault = faultAt(
                    pos_, "the file ends inside its header (setting " + std::to_string(header_.settings.size()) + ")");
                return false;
            }
            return true;
        }
        header_.settings.emplace_back(std::move(name), std::move(value));
        pos_ = in.offset();
        --settingsLeft_;
    }
    firstBlock_ = pos_;
    cutOffset_ = pos_;
    stage_ = Stage::Blocks;
    return true;
}

bool Recording::checkBlocks(bool atEof, ReadFault* fault) {
    const std::size_t size = bytes_.size();
    while (pos_ < size) {
        const std::size_t blockStart = pos_;
        const std::uint8_t kind = bytes_[pos_];
        if (kind != static_cast<std::uint8_t>(BlockKind::Frame) && kind != static_cast<std::uint8_t>(BlockKind::End)) {
            *fault = faultAt(blockStart, "unknown block kind " + std::to_string(kind) + " after frame " +
                                             std::to_string(frames_) + " (the file is corrupted)");
            return false;
        }
        Cursor in(bytes_.data(), pos_ + 1, size);
        std::uint32_t length = 0;
        if (!in.u32(&length)) {
            break;  // its length has not arrived, or the recording was cut here
        }
        if (length > kMaxFramePayload) {
            *fault = faultAt(blockStart + 1, "a block of " + std::to_string(length) +
                                                 " bytes is longer than any frame (the file is corrupted)");
            return false;
        }
        if (in.remaining() < std::size_t{length} + kBlockTailSize) {
            break;
        }
        const std::size_t payload = in.offset();
        in.skip(length);
        std::uint32_t storedCrc = 0;
        in.u32(&storedCrc);
        if (crc32(bytes_.data() + payload, length) != storedCrc) {
            *fault = faultAt(blockStart, "frame " + std::to_string(frames_) +
                                             " does not match its checksum (the file is corrupted)");
            return false;
        }
        if (kind == static_cast<std::uint8_t>(BlockKind::End)) {
            if (!checkEnd(payload, length, fault)) {
                return false;
            }
            pos_ = in.offset();
            if (frames_ == 0) {
                *fault = faultAt(pos_, "the recording holds no frame");
                return false;
            }
            ended_ = true;
            stage_ = Stage::Done;
            return true;
        }
        if (!checkFrame(payload, length, fault)) {
            return false;
        }
        pos_ = in.offset();
        cutOffset_ = pos_;
        ++frames_;
    }
    if (atEof && frames_ == 0) {
        *fault = faultAt(pos_, "the recording holds no frame");
        return false;
    }
    if (atEof) {
        stage_ = Stage::Done;
        pos_ = size;  // a cut block: the whole frames before it play
    }
    return true;
}

bool Recording::checkFrame(std::size_t payload, std::uint32_t length, ReadFault* fault) {
    const std::string frameName = "frame " + std::to_string(frames_);
    Cursor records(bytes_.data(), payload, payload + length);
    if (hasTimes()) {
        std::uint64_t micros = 0;
        if (!records.u64(&micros)) {
            *fault = faultAt(payload, frameName + " is too short to hold its time (the file is corrupted)");
            return false;
        }
        const std::uint64_t previous = frames_ == 0 ? 0 : lastMicros_;
        if (micros < previous) {
            *fault = faultAt(payload, frameName + " begins at " + seconds(micros) + ", before the frame ahead of it (" +
                                          seconds(previous) + "; the file is corrupted)");
            return false;
        }
        if (micros - previous > kMaxFrameGapMicros) {
            *fault = faultAt(payload, frameName + " begins " + seconds(micros - previous) +
                                          " after the frame ahead of it, more than a recording keeps (the file is "
                                          "corrupted)");
            return false;
        }
        lastMicros_ = micros;
    }
    FrameCounts counts;
    while (!records.atEnd()) {
        const std::size_t recordStart = records.offset();
        Event event;
        if (!decodeRecord(records, &event, fault)) {
            fault->what = frameName + ": " + fault->what;
            return false;
        }
        tally(event, &counts);
        const std::string over = overLimit(counts);
        if (!over.empty()) {
            *fault = faultAt(recordStart, frameName + " " + over + ", more than one frame of this program takes (the " +
                                              "file was not recorded by it)");
            return false;
        }
        if (event.kind == RecordKind::Resized) {
            widest_ = std::max(widest_, event.x);
            highest_ = std::max(highest_, event.y);
        }
    }
    if (counts.updates != 1) {
        *fault = faultAt(payload, frameName + " has " + std::to_string(counts.updates) +
                                      " update marks instead of one (the file is corrupted)");
        return false;
    }
    return true;
}

bool Recording::checkEnd(std::size_t payload, std::uint32_t length, ReadFault* fault) {
    const std::size_t timeSize = hasTimes() ? kTimeSize : 0;
    if (length < timeSize) {
        *fault = faultAt(payload, "the end is too short to hold its time (the file is corrupted)");
        return false;
    }
    if (length > timeSize) {
        *fault = faultAt(payload + timeSize, "bytes after the end of the recording (the file is corrupted)");
        return false;
    }
    if (hasTimes()) {
        Cursor in(bytes_.data(), payload, payload + length);
        in.u64(&endMicros_);
        if (endMicros_ < lastMicros_ || endMicros_ - lastMicros_ > kMaxFrameGapMicros) {
            *fault = faultAt(payload, "the recording ends at " + seconds(endMicros_) + ", which does not follow its " +
                                          "last frame at " + seconds(lastMicros_) + " (the file is corrupted)");
            return false;
        }
    }
    return true;
}

FrameReader::FrameReader(const Recording& recording) : recording_(&recording), offset_(recording.firstBlock_) {}

std::uint64_t FrameReader::nextMicros() const {
    if (atEnd() || !recording_->hasTimes()) {
        return recording_->endMicros();
    }
    Cursor in(recording_->bytes_.data(), offset_ + kBlockHeadSize, recording_->bytes_.size());
    std::uint64_t micros = 0;
    in.u64(&micros);
    return micros;
}

void FrameReader::next(Frame* frame) {
    const std::vector<std::uint8_t>& bytes = recording_->bytes_;
    Cursor block(bytes.data(), offset_ + 1, bytes.size());
    std::uint32_t length = 0;
    block.u32(&length);
    const std::size_t payload = block.offset();
    Cursor records(bytes.data(), payload, payload + length);
    frame->micros = 0;
    if (recording_->hasTimes()) {
        records.u64(&frame->micros);
    }
    frame->events.clear();
    ReadFault unused;
    while (!records.atEnd()) {
        frame->events.emplace_back();
        decodeRecord(records, &frame->events.back(), &unused);  // checked whole before playing
    }
    offset_ = payload + length + kBlockTailSize;
    ++index_;
}

bool Recording::readFile(const std::string& path, ReadFault* fault) {
    reset();
    bytes_.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *fault = faultAt(0, std::string("cannot open it: ") + std::strerror(errno));
        return false;
    }
    // A regular file's size is known: room for it at once, so the bytes are
    // held once, not twice while a growing buffer moves. What arrives is
    // still what counts.
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        bytes_.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(info.st_size), kMaxRecordingBytes + 1)));
    }
    std::vector<std::uint8_t> chunk(1 << 16);
    bool ok = true;
    for (;;) {
        const ssize_t got = ofReadSome(fd, chunk.data(), chunk.size());
        if (got < 0) {
            *fault = faultAt(bytes_.size(), std::string("cannot read it: ") + std::strerror(errno));
            ok = false;
            break;
        }
        if (got == 0) {
            ok = checkMore(true, fault);
            break;
        }
        bytes_.insert(bytes_.end(), chunk.begin(), chunk.begin() + got);
        if (bytes_.size() > kMaxRecordingBytes) {
            *fault = faultAt(kMaxRecordingBytes, "the file is longer than any recording this program plays (" +
                                                     std::to_string(kMaxRecordingBytes >> 30) + " GiB)");
            ok = false;
            break;
        }
        if (!checkMore(false, fault)) {
            ok = false;
            break;
        }
    }
    close(fd);
    if (!ok) {
        bytes_.clear();
        bytes_.shrink_to_fit();
    }
    return ok;
}

bool readRecordingFile(const std::string& path, Recording* recording, ReadFault* fault) {
    return recording->readFile(path, fault);
}

}  // namespace show
