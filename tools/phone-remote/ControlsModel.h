// The controls view's model, with no socket: the sketch's OSCQuery namespace
// (the JSON of GET /) read into the parameters a page can show and set, and
// the messages that tell a page about them. Everything is bounded by
// PageServerLimits: the text read, the nesting, the number of controls, the
// bytes of each name and value, and the bytes of each message to a page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "RemoteInput.h"

struct Control {
    std::string address;  // the OSC address, as a page sets it
    std::string group;    // the address of the group it is in, a heading
    std::string name;     // its own name, the control's label
    ParameterKind kind = ParameterKind::kFloat;
    bool hasRange = false;  // f and i: a slider from min to max, else a number field
    double min = 0;
    double max = 0;
    std::string value;  // the current VALUE array as compact JSON, "" when the sketch gave none
};

struct ControlsNamespace {
    std::vector<Control> controls;  // in the namespace's order, at most kMaxControls
    std::size_t leftOut = 0;        // parameters the view has no room (or no control) for
    std::string problem;            // why there are none: the sketch is away, or its answer is not a namespace
};

// Reads GET /'s answer. Parameters of another type (several values, a
// pulse), read-only ones and those whose address a page could not send are
// left out and counted; controls past what one message to a page can hold
// are left out too.
ControlsNamespace readControlsNamespace(std::string_view json);

// The whole view for a page: {"controls":[...],"left":N}, or {"away":"..."}
// when `controls.problem` says why there is nothing. Never longer than
// kMaxControlsMessageBytes.
std::string controlsStateMessage(const ControlsNamespace& controls);
// The newest values of `changed` (indices into `controls.controls`):
// {"values":{"/address":[...],...}}. Never longer than the state message.
std::string controlsValuesMessage(const ControlsNamespace& controls, const std::vector<std::size_t>& changed);

// Whether a page's ParameterSet fits `control`: the same kind of value.
bool parameterFits(const Control& control, const ParameterSet& set);
