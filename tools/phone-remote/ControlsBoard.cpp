// The newest reading, with a counter per value so each page is sent what
// changed since it last heard.
#include "ControlsBoard.h"

namespace {

// Whether two readings show the same controls: the same parameters with the
// same kinds and ranges, or the same reason for none. Values aside.
bool sameLayout(const ControlsNamespace& a, const ControlsNamespace& b) {
    if (a.problem != b.problem || a.leftOut != b.leftOut || a.controls.size() != b.controls.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.controls.size(); ++i) {
        const Control& x = a.controls[i];
        const Control& y = b.controls[i];
        if (x.address != y.address || x.kind != y.kind || x.hasRange != y.hasRange || x.min != y.min ||
            x.max != y.max) {
            return false;
        }
    }
    return true;
}

}  // namespace

void ControlsBoard::publish(ControlsNamespace reading) {
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (layout_ == 0 || !sameLayout(current_, reading)) {
            ++layout_;
            ++generation_;
            changedAt_.assign(reading.controls.size(), generation_);
            changed = true;
        } else {
            for (std::size_t i = 0; i < reading.controls.size(); ++i) {
                if (reading.controls[i].value != current_.controls[i].value) {
                    changedAt_[i] = ++generation_;
                    changed = true;
                }
            }
        }
        current_ = std::move(reading);
    }
    if (changed && wake_) {
        wake_();
    }
}

std::optional<std::string> ControlsBoard::newsFor(Feed& feed) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (feed.layoutSeen != layout_) {
        feed.layoutSeen = layout_;
        feed.valuesSeen = generation_;
        return controlsStateMessage(current_);
    }
    if (feed.valuesSeen == generation_) {
        return std::nullopt;
    }
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < changedAt_.size(); ++i) {
        if (changedAt_[i] > feed.valuesSeen) {
            changed.push_back(i);
        }
    }
    feed.valuesSeen = generation_;
    return controlsValuesMessage(current_, changed);
}

bool ControlsBoard::accepts(const ParameterSet& set) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Control& c : current_.controls) {
        if (parameterFits(c, set)) {
            return true;
        }
    }
    return false;
}
