/// @file ofxOscBundle.h
/// An OSC bundle to send: messages, and bundles inside it, that a receiver
/// takes as one packet, in the order added. Bundles are sent to be acted on at
/// once (the time tag "immediately"). Copies are deep.
#pragma once

#include <vector>

#include "ofxOscMessage.h"

/// A bundle to send with ofxOscSender::sendBundle.
class ofxOscBundle {
public:
    /// Adds a copy of message after those already added.
    void addMessage(const ofxOscMessage& message);
    /// Adds a copy of bundle, to travel nested inside this one.
    void addBundle(const ofxOscBundle& bundle);

    /// Messages added directly to this bundle (nested ones not counted).
    int getMessageCount() const { return static_cast<int>(messages.size()); }
    /// The message added index-th; index runs from 0 to getMessageCount() - 1.
    const ofxOscMessage& getMessageAt(int index) const { return messages.at(static_cast<std::size_t>(index)); }
    /// Bundles added directly to this one.
    int getBundleCount() const { return static_cast<int>(bundles.size()); }
    /// The bundle added index-th; index runs from 0 to getBundleCount() - 1.
    const ofxOscBundle& getBundleAt(int index) const { return bundles.at(static_cast<std::size_t>(index)); }

    /// Empties the bundle, to fill it again for the next frame.
    void clear();

private:
    std::vector<ofxOscMessage> messages;
    std::vector<ofxOscBundle> bundles;
};
