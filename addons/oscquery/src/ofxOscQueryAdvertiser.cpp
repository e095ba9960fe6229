// Avahi's client library with its threaded poll: the callbacks run on
// Avahi's thread, under its lock, which the destructor takes to stop it.
// The library (and libavahi-common and libdbus, which it pulls in) is opened
// when the first advertiser starts, not linked: a sketch that advertises
// nothing never maps them, and its first frame comes sooner. Avahi's headers
// give the calls their types only.
#include "ofxOscQueryAdvertiser.h"

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>

#include "ofSystemLibrary.h"

namespace {

// Every Avahi call made here; libavahi-common's are found through the
// client library, which depends on it.
// clang-format off
#define OSCQUERY_AVAHI_CALLS(X)                                                                   \
    X(strerror) X(free) X(alternative_service_name)                                               \
    X(threaded_poll_new) X(threaded_poll_get) X(threaded_poll_start) X(threaded_poll_stop)        \
    X(threaded_poll_lock) X(threaded_poll_unlock) X(threaded_poll_free)                           \
    X(client_new) X(client_free) X(client_errno)                                                  \
    X(entry_group_new) X(entry_group_reset) X(entry_group_is_empty) X(entry_group_add_service)    \
    X(entry_group_commit)
// clang-format on

struct AvahiCalls {
#define OSCQUERY_AVAHI_SLOT(name) decltype(&::avahi_##name) name = nullptr;
    OSCQUERY_AVAHI_CALLS(OSCQUERY_AVAHI_SLOT)
#undef OSCQUERY_AVAHI_SLOT
};

// Opened once per process; nullptr with `why` set when it cannot be.
const AvahiCalls* loadAvahi(std::string& why) {
    static ofSystemLibrary library("libavahi-client.so.3");
    static const AvahiCalls calls = [] {
        AvahiCalls resolved;
#define OSCQUERY_AVAHI_RESOLVE(name) library.resolve(resolved.name, "avahi_" #name);
        OSCQUERY_AVAHI_CALLS(OSCQUERY_AVAHI_RESOLVE)
#undef OSCQUERY_AVAHI_RESOLVE
        return resolved;
    }();
    why = library.why();
    return library.usable() ? &calls : nullptr;
}

}  // namespace

struct ofxOscQueryAdvertiser::Impl {
    std::string name;
    int httpPort = 0;
    int oscPort = 0;
    void (*log)(const std::string&) = nullptr;
    const AvahiCalls* avahi = nullptr;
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
                  std::string(impl->avahi->strerror(impl->avahi->client_errno(impl->client))));
    }
}

void onClient(AvahiClient* client, AvahiClientState state, void* data) {
    auto* impl = static_cast<ofxOscQueryAdvertiser::Impl*>(data);
    if (state == AVAHI_CLIENT_S_RUNNING) {
        impl->reached = true;
        impl->addServices(client);
    } else if (state == AVAHI_CLIENT_S_COLLISION || state == AVAHI_CLIENT_S_REGISTERING) {
        if (impl->group != nullptr) {
            impl->avahi->entry_group_reset(impl->group);
        }
    } else if (state == AVAHI_CLIENT_FAILURE) {
        impl->say("the Avahi daemon went away: the parameter server is no longer advertised");
    }
}

}  // namespace

void ofxOscQueryAdvertiser::Impl::addServices(AvahiClient* c) {
    if (group == nullptr) {
        group = avahi->entry_group_new(c, onGroup, this);
        if (group == nullptr) {
            say("could not advertise the parameter server: " + std::string(avahi->strerror(avahi->client_errno(c))));
            return;
        }
    }
    if (!avahi->entry_group_is_empty(group)) {
        return;
    }
    int error =
        avahi->entry_group_add_service(group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0), name.c_str(),
                                       "_oscjson._tcp", nullptr, nullptr, static_cast<uint16_t>(httpPort), nullptr);
    if (error == 0 && oscPort > 0) {
        error =
            avahi->entry_group_add_service(group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0), name.c_str(),
                                           "_osc._udp", nullptr, nullptr, static_cast<uint16_t>(oscPort), nullptr);
    }
    if (error == AVAHI_ERR_COLLISION) {
        rename();
        return;
    }
    if (error == 0) {
        error = avahi->entry_group_commit(group);
    }
    if (error != 0) {
        say("could not advertise the parameter server: " + std::string(avahi->strerror(error)));
    }
}

void ofxOscQueryAdvertiser::Impl::rename() {
    char* alternative = avahi->alternative_service_name(name.c_str());
    name = alternative;
    avahi->free(alternative);
    if (group != nullptr) {
        avahi->entry_group_reset(group);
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
    std::string why;
    impl.avahi = loadAvahi(why);
    if (impl.avahi == nullptr) {
        impl.say("no Avahi client library (" + why +
                 "): the parameter server is not advertised; point controllers at its address");
        return;
    }
    impl.poll = impl.avahi->threaded_poll_new();
    if (impl.poll == nullptr) {
        impl.say("could not advertise the parameter server: out of memory");
        return;
    }
    int error = 0;
    // Under the poll's lock: the callback may run at once on its thread.
    impl.avahi->threaded_poll_lock(impl.poll);
    impl.client =
        impl.avahi->client_new(impl.avahi->threaded_poll_get(impl.poll), AvahiClientFlags(0), onClient, &impl, &error);
    impl.avahi->threaded_poll_unlock(impl.poll);
    if (impl.client == nullptr) {
        impl.say("no Avahi daemon (" + std::string(impl.avahi->strerror(error)) +
                 "): the parameter server is not advertised; point controllers at its address");
        impl.avahi->threaded_poll_free(impl.poll);
        impl.poll = nullptr;
        return;
    }
    if (impl.avahi->threaded_poll_start(impl.poll) < 0) {
        impl.say("could not advertise the parameter server: Avahi's thread did not start");
    }
}

ofxOscQueryAdvertiser::~ofxOscQueryAdvertiser() {
    Impl& impl = *impl_;
    if (impl.poll == nullptr) {
        return;
    }
    impl.avahi->threaded_poll_stop(impl.poll);
    if (impl.client != nullptr) {
        impl.avahi->client_free(impl.client);  // frees the group with it
    }
    impl.avahi->threaded_poll_free(impl.poll);
}

bool ofxOscQueryAdvertiser::connected() const {
    if (impl_->poll == nullptr) {
        return false;
    }
    impl_->avahi->threaded_poll_lock(impl_->poll);
    const bool reached = impl_->reached;
    impl_->avahi->threaded_poll_unlock(impl_->poll);
    return reached;
}
