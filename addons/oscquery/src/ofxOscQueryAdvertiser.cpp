// Avahi's client library with its threaded poll: the callbacks run on
// Avahi's thread, under its lock, which the destructor takes to stop it.
#include "ofxOscQueryAdvertiser.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>

struct ofxOscQueryAdvertiser::Impl {
    std::string name;
    int httpPort = 0;
    int oscPort = 0;
    void (*log)(const std::string&) = nullptr;
    AvahiThreadedPoll* poll = nullptr;
    AvahiClient* client = nullptr;
    AvahiEntryGroup* group = nullptr;
    bool reached = false;

    void say(const std::string& line) const {
        if (log != nullptr) {
            log(line);
        }
    }
    void addServices(AvahiClient* c);
    void rename();
};

namespace {

void onGroup(AvahiEntryGroup*, AvahiEntryGroupState state, void* data) {
    auto* impl = static_cast<ofxOscQueryAdvertiser::Impl*>(data);
    if (state == AVAHI_ENTRY_GROUP_COLLISION) {
        impl->rename();
    } else if (state == AVAHI_ENTRY_GROUP_FAILURE) {
        impl->say("could not advertise the parameter server: " +
                  std::string(avahi_strerror(avahi_client_errno(impl->client))));
    }
}

void onClient(AvahiClient* client, AvahiClientState state, void* data) {
    auto* impl = static_cast<ofxOscQueryAdvertiser::Impl*>(data);
    if (state == AVAHI_CLIENT_S_RUNNING) {
        impl->reached = true;
        impl->addServices(client);
    } else if (state == AVAHI_CLIENT_S_COLLISION || state == AVAHI_CLIENT_S_REGISTERING) {
        if (impl->group != nullptr) {
            avahi_entry_group_reset(impl->group);
        }
    } else if (state == AVAHI_CLIENT_FAILURE) {
        impl->say("the Avahi daemon went away: the parameter server is no longer advertised");
    }
}

}  // namespace

void ofxOscQueryAdvertiser::Impl::addServices(AvahiClient* c) {
    if (group == nullptr) {
        group = avahi_entry_group_new(c, onGroup, this);
        if (group == nullptr) {
            say("could not advertise the parameter server: " + std::string(avahi_strerror(avahi_client_errno(c))));
            return;
        }
    }
    if (!avahi_entry_group_is_empty(group)) {
        return;
    }
    int error =
        avahi_entry_group_add_service(group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0), name.c_str(),
                                      "_oscjson._tcp", nullptr, nullptr, static_cast<uint16_t>(httpPort), nullptr);
    if (error == 0 && oscPort > 0) {
        error =
            avahi_entry_group_add_service(group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0), name.c_str(),
                                          "_osc._udp", nullptr, nullptr, static_cast<uint16_t>(oscPort), nullptr);
    }
    if (error == AVAHI_ERR_COLLISION) {
        rename();
        return;
    }
    if (error == 0) {
        error = avahi_entry_group_commit(group);
    }
    if (error != 0) {
        say("could not advertise the parameter server: " + std::string(avahi_strerror(error)));
    }
}

void ofxOscQueryAdvertiser::Impl::rename() {
    char* alternative = avahi_alternative_service_name(name.c_str());
    name = alternative;
    avahi_free(alternative);
    if (group != nullptr) {
        avahi_entry_group_reset(group);
    }
    addServices(client);
}

ofxOscQueryAdvertiser::ofxOscQueryAdvertiser(const std::string& name, int httpPort, int oscPort,
                                             void (*log)(const std::string&))
    : impl_(std::make_unique<Impl>()) {
    Impl& impl = *impl_;
    impl.name = name;
    impl.httpPort = httpPort;
    impl.oscPort = oscPort;
    impl.log = log;
    impl.poll = avahi_threaded_poll_new();
    if (impl.poll == nullptr) {
        impl.say("could not advertise the parameter server: out of memory");
        return;
    }
    int error = 0;
    // Under the poll's lock: the callback may run at once on its thread.
    avahi_threaded_poll_lock(impl.poll);
    impl.client = avahi_client_new(avahi_threaded_poll_get(impl.poll), AvahiClientFlags(0), onClient, &impl, &error);
    avahi_threaded_poll_unlock(impl.poll);
    if (impl.client == nullptr) {
        impl.say("no Avahi daemon (" + std::string(avahi_strerror(error)) +
                 "): the parameter server is not advertised; point controllers at its address");
        avahi_threaded_poll_free(impl.poll);
        impl.poll = nullptr;
        return;
    }
    if (avahi_threaded_poll_start(impl.poll) < 0) {
        impl.say("could not advertise the parameter server: Avahi's thread did not start");
    }
}

ofxOscQueryAdvertiser::~ofxOscQueryAdvertiser() {
    Impl& impl = *impl_;
    if (impl.poll == nullptr) {
        return;
    }
    avahi_threaded_poll_stop(impl.poll);
    if (impl.client != nullptr) {
        avahi_client_free(impl.client);  // frees the group with it
    }
    avahi_threaded_poll_free(impl.poll);
}

bool ofxOscQueryAdvertiser::connected() const {
    if (impl_->poll == nullptr) {
        return false;
    }
    avahi_threaded_poll_lock(impl_->poll);
    const bool reached = impl_->reached;
    avahi_threaded_poll_unlock(impl_->poll);
    return reached;
}
