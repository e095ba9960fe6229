// The sketch's namespace read into the controls a page shows, the messages
// that tell a page about them, and the board that hands each page what it
// has not heard yet.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "ControlsBoard.h"
#include "ControlsModel.h"

namespace {

using nlohmann::json;

// A namespace shaped like the sketch's: groups, each parameter with its
// type, access, value and range.
json parameter(const std::string& path, const std::string& type, json value, json range = nullptr) {
    json node = {{"FULL_PATH", path}, {"TYPE", type}, {"ACCESS", 3}, {"VALUE", json::array({value})}};
    if (!range.is_null()) {
        node["RANGE"] = json::array({range});
    }
    return node;
}

json group(const std::string& path, json contents) {
    return {{"FULL_PATH", path}, {"ACCESS", 0}, {"CONTENTS", contents}};
}

json sketchNamespace() {
    return group(
        "/",
        {{"param",
          group("/param", {
                              {"trail", group("/param/trail", {{"jitter", parameter("/param/trail/jitter", "f", 3.0,
                                                                                    {{"MIN", 0}, {"MAX", 100}})}})},
                              {"colour", group("/param/colour", {{"background", parameter("/param/colour/background",
                                                                                          "r", "#ff6400ff")}})},
                              {"cap", parameter("/param/cap", "i", 600, {{"MIN", 1}, {"MAX", 10000}})},
                              {"on", parameter("/param/on", "T", true)},
                              {"name", parameter("/param/name", "s", "hello")},
                          })}});
}

std::string controlsText(const ControlsNamespace& n) {
    std::string text;
    for (const Control& c : n.controls) {
        text += c.address + " " + c.group + " " + c.name + " " + static_cast<char>(c.kind) + " " +
                (c.hasRange ? std::to_string(static_cast<int>(c.min)) + ".." + std::to_string(static_cast<int>(c.max))
                            : "-") +
                " " + c.value + "\n";
    }
    return text;
}

}  // namespace

TEST(ControlsModel, ReadsEachKindWithItsRangeGroupAndValue) {
    const ControlsNamespace n = readControlsNamespace(sketchNamespace().dump());
    EXPECT_EQ(n.problem, "");
    EXPECT_EQ(n.leftOut, 0u);
    // CONTENTS is an object: nlohmann keeps its names sorted.
    EXPECT_EQ(controlsText(n),
              "/param/cap /param cap i 1..10000 [600]\n"
              "/param/colour/background /param/colour background r - [\"#ff6400ff\"]\n"
              "/param/name /param name s - [\"hello\"]\n"
              "/param/on /param on b - [true]\n"
              "/param/trail/jitter /param/trail jitter f 0..100 [3.0]\n");
}

TEST(ControlsModel, LeavesOutWhatAPageCannotShowOrSet) {
    json tree = sketchNamespace();
    json& c = tree["CONTENTS"]["param"]["CONTENTS"];
    c["readonly"] = parameter("/param/readonly", "f", 1.0);
    c["readonly"]["ACCESS"] = 1;
    c["pair"] = parameter("/param/pair", "ff", 1.0);
    c["pulse"] = parameter("/param/pulse", "N", nullptr);
    c["pattern"] = parameter("/param/pat*tern", "f", 1.0);
    c["long"] = parameter("/" + std::string(PageServerLimits::kMaxAddressBytes, 'a'), "f", 1.0);
    c["pathless"] = parameter("/param/pathless", "f", 1.0);
    c["pathless"].erase("FULL_PATH");
    // A value of the wrong kind, a range upside down: the control stays,
    // with no value and no slider.
    c["odd"] = parameter("/param/odd", "f", "three", {{"MIN", 5}, {"MAX", 1}});
    const ControlsNamespace n = readControlsNamespace(tree.dump());
    EXPECT_EQ(n.leftOut, 6u);
    EXPECT_NE(controlsText(n).find("/param/odd /param odd f - \n"), std::string::npos) << controlsText(n);
    EXPECT_EQ(n.controls.size(), 6u);
}

TEST(ControlsModel, ABadAnswerIsAProblemNotControls) {
    const struct {
        std::string text;
        std::string problem;
    } cases[] = {
        {"", "the sketch's OSCQuery answer is not a namespace"},
        {"{\"CONTENTS\": ", "the sketch's OSCQuery answer is not a namespace"},
        {"[1, 2]", "the sketch's OSCQuery answer is not a namespace"},
        {std::string(PageServerLimits::kMaxNamespaceBytes + 1, ' '),
         "the sketch's namespace is larger than 262144 bytes"},
    };
    for (const auto& c : cases) {
        const ControlsNamespace n = readControlsNamespace(c.text);
        EXPECT_EQ(n.problem, c.problem) << c.text.substr(0, 40);
        EXPECT_TRUE(n.controls.empty());
    }
}

// Nesting far past any namespace is dropped as it is read: no walk goes
// deeper than a namespace does, whatever the sketch sent.
TEST(ControlsModel, DeepNestingIsDroppedNotWalked) {
    const std::size_t depth = 10000;
    std::string deep = "{\"FULL_PATH\":\"/top\",\"TYPE\":\"f\",\"ACCESS\":3,\"CONTENTS\":{\"x\":";
    for (std::size_t i = 0; i < depth; ++i) {
        deep += "{\"CONTENTS\":{\"x\":";
    }
    deep += parameter("/deep", "f", 1.0).dump();
    for (std::size_t i = 0; i < depth; ++i) {
        deep += "}}";
    }
    deep += "}}";
    ASSERT_LE(deep.size(), PageServerLimits::kMaxNamespaceBytes);
    ASSERT_FALSE(json::parse(deep).is_discarded());
    const ControlsNamespace n = readControlsNamespace(deep);
    EXPECT_EQ(n.problem, "");
    EXPECT_EQ(controlsText(n), "/top / top f - \n");
}

// However many parameters and however long their texts, the view is one
// message that fits under a page's unread-bytes limit, with every value at
// its longest.
TEST(ControlsModel, TheViewFitsOneMessageWhateverTheNamespace) {
    json contents = json::object();
    const std::string longName(PageServerLimits::kMaxAddressBytes - 1, 'n');
    for (int i = 0; i < 100; ++i) {
        const std::string path = "/" + longName.substr(0, longName.size() - 3) + std::to_string(100 + i);
        contents[std::to_string(100 + i)] =
            parameter(path, i % 2 == 0 ? "s" : "f", i % 2 == 0 ? json("") : json(1.0),
                      {{"MIN", -1.7976931348623157e308}, {"MAX", 1.7976931348623157e308}});
    }
    ControlsNamespace n = readControlsNamespace(group("/", contents).dump());
    ASSERT_FALSE(n.controls.empty());
    EXPECT_LT(n.controls.size(), 100u);
    EXPECT_EQ(n.controls.size() + n.leftOut, 100u);
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < n.controls.size(); ++i) {
        Control& c = n.controls[i];
        c.value = c.kind == ParameterKind::kText
                      ? json::array({std::string(PageServerLimits::kMaxTextBytes, '\x01')}).dump()
                      : "[-1.7976931348623157e+308]";
        all.push_back(i);
    }
    const std::string state = controlsStateMessage(n);
    EXPECT_LE(state.size(), PageServerLimits::kMaxControlsMessageBytes);
    EXPECT_LE(controlsValuesMessage(n, all).size(), state.size());
    EXPECT_LE(PageServerLimits::kMaxControlsMessageBytes + 4, PageServerLimits{}.maxUnreadBytes);
    EXPECT_EQ(json::parse(state)["left"], n.leftOut);
}

TEST(ControlsModel, ShowsAtMostTheControlsCap) {
    json contents = json::object();
    for (std::size_t i = 0; i < PageServerLimits::kMaxControls + 5; ++i) {
        contents["b" + std::to_string(100 + i)] = parameter("/b" + std::to_string(100 + i), "T", false);
    }
    const ControlsNamespace n = readControlsNamespace(group("/", contents).dump());
    EXPECT_EQ(n.controls.size(), PageServerLimits::kMaxControls);
    EXPECT_EQ(n.leftOut, 5u);
}

TEST(ControlsModel, MessagesAreThePagesJson) {
    const ControlsNamespace n = readControlsNamespace(sketchNamespace().dump());
    const json state = json::parse(controlsStateMessage(n));
    ASSERT_EQ(state["controls"].size(), 5u);
    EXPECT_EQ(
        state["controls"][4],
        json::parse(
            R"({"a":"/param/trail/jitter","g":"/param/trail","n":"jitter","k":"f","min":0.0,"max":100.0,"v":[3.0]})"));
    EXPECT_FALSE(state["controls"][1].contains("min"));
    EXPECT_EQ(json::parse(controlsValuesMessage(n, {1, 4})),
              json::parse(R"({"values":{"/param/colour/background":["#ff6400ff"],"/param/trail/jitter":[3.0]}})"));
    ControlsNamespace away;
    away.problem = "no OSCQuery server at 127.0.0.1:12346: Connection refused";
    EXPECT_EQ(json::parse(controlsStateMessage(away)), json({{"away", away.problem}}));
}

TEST(ControlsBoard, APageHearsTheWholeViewThenOnlyTheNewestOfWhatChanged) {
    ControlsBoard board;
    int wakes = 0;
    board.onChange([&] { ++wakes; });
    ControlsBoard::Feed page;
    EXPECT_FALSE(board.newsFor(page)) << "nothing read yet";

    json tree = sketchNamespace();
    board.publish(readControlsNamespace(tree.dump()));
    EXPECT_EQ(wakes, 1);
    EXPECT_TRUE(json::parse(*board.newsFor(page)).contains("controls"));
    EXPECT_FALSE(board.newsFor(page));

    // The same reading again: nobody is woken, nothing is sent.
    board.publish(readControlsNamespace(tree.dump()));
    EXPECT_EQ(wakes, 1);
    EXPECT_FALSE(board.newsFor(page));

    // Three readings while the page was busy: it hears only the newest of
    // each value that changed.
    json& jitter = tree["CONTENTS"]["param"]["CONTENTS"]["trail"]["CONTENTS"]["jitter"]["VALUE"];
    json& cap = tree["CONTENTS"]["param"]["CONTENTS"]["cap"]["VALUE"];
    jitter = {10.0};
    board.publish(readControlsNamespace(tree.dump()));
    jitter = {20.0};
    cap = {7};
    board.publish(readControlsNamespace(tree.dump()));
    jitter = {30.0};
    board.publish(readControlsNamespace(tree.dump()));
    EXPECT_EQ(wakes, 4);
    EXPECT_EQ(json::parse(*board.newsFor(page)),
              json::parse(R"({"values":{"/param/cap":[7],"/param/trail/jitter":[30.0]}})"));

    // A page that comes now hears the whole view with today's values.
    ControlsBoard::Feed late;
    EXPECT_EQ(json::parse(*board.newsFor(late))["controls"][4]["v"], json({30.0}));

    // The sketch goes away and comes back: the whole view each time.
    board.publish(readControlsNamespace("not json"));
    EXPECT_TRUE(json::parse(*board.newsFor(page)).contains("away"));
    board.publish(readControlsNamespace(tree.dump()));
    EXPECT_TRUE(json::parse(*board.newsFor(page)).contains("controls"));
}

TEST(ControlsBoard, AcceptsOnlyTheSketchsParametersOfTheirKind) {
    ControlsBoard board;
    ParameterSet jitter{"/param/trail/jitter", ParameterKind::kFloat, {}, ""};
    EXPECT_FALSE(board.accepts(jitter)) << "nothing read yet";
    board.publish(readControlsNamespace(sketchNamespace().dump()));
    EXPECT_TRUE(board.accepts(jitter));
    const struct {
        std::string address;
        ParameterKind kind;
        bool accepted;
    } cases[] = {
        {"/param/trail/jitter", ParameterKind::kInt, false},
        {"/param/trail", ParameterKind::kFloat, false},
        {"/param/trail/jitter/x", ParameterKind::kFloat, false},
        {"/param/colour/background", ParameterKind::kColour, true},
        {"/param/colour/background", ParameterKind::kText, false},
        {"/param/cap", ParameterKind::kInt, true},
        {"/param/on", ParameterKind::kBool, true},
        {"/param/name", ParameterKind::kText, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(board.accepts(ParameterSet{c.address, c.kind, {}, ""}), c.accepted) << c.address;
    }
}
