/*
 * Checks a JSON value type by parsing text, reading it through forgiving accessors, building
 * values with Set and Push and writing them back with Dump. A missing member, an access of the
 * wrong kind or a text that did not parse gives a null value, which reads as zero or empty text,
 * so lookups can be chained without checks. The two sample texts serve the plain tests and also
 * seed the random mutation test, so editing them changes the inputs that test tries.
 */
#include "engine/Json.h"

#include <climits>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <random>

using engine::Json;
using testing::HasSubstr;

namespace {

// Member names stand without quotes, which standard JSON forbids but this parser accepts.
const char* const kPreferences = "{current_skin:0,mute:0,sound_volume:10,music_volume:10,difficulty:2,"
                                 "mobile_control:\"BALANCED\",modern_horizontal_sensitivity:65,"
                                 "modern_vertical_sensitivity:55,modern_lock:0}";

const char* const kFlower = R"({"id":42,"name":"Blossom","state":"GROWING","age":3600,"dna":"a1b2c3",
 "levels":{"air":1,"earth":2,"fire":0,"water":3,"void":0},"soil_moisture":"55","time_speed":1.5,
 "boosts":[{"element":"air","multiplier":"1.25","level":2},{"element":"fire","multiplier":"1.0","level":0}],
 "achievements":null,"ripe":false,"note":"line\nbreak \"quoted\" \u00e9"})";

} // namespace

TEST(Json, ParsesObjectsArraysAndValues) {
    Json flower = Json::Parse(kFlower);
    ASSERT_FALSE(flower.IsError()) << flower.ErrorText();
    EXPECT_TRUE(flower.IsObject());
    EXPECT_EQ(flower["id"].AsInt(), 42);
    EXPECT_EQ(flower["name"].AsString(), "Blossom");
    EXPECT_EQ(flower["levels"]["water"].AsInt(), 3);
    EXPECT_TRUE(flower["boosts"].IsArray());
    EXPECT_EQ(flower["boosts"].Size(), 2u);
    EXPECT_EQ(flower["boosts"][0]["element"].AsString(), "air");
    // The index comes once as long and once as size_t; both must compile and reach the same
    // element.
    EXPECT_EQ(flower["boosts"][1L]["element"].AsString(),
              flower["boosts"][std::size_t{1}]["element"].AsString());
    // The multiplier is the text "1.25" in the sample, so this also covers reading a number out of
    // a text.
    EXPECT_FLOAT_EQ(flower["boosts"][0]["multiplier"].AsFloat(), 1.25f);
    EXPECT_TRUE(flower["achievements"].IsNull());
    EXPECT_TRUE(flower["ripe"].IsBool());
    EXPECT_FALSE(flower["ripe"].AsBool());
    EXPECT_EQ(flower["note"].AsString(), "line\nbreak \"quoted\" é");
    EXPECT_TRUE(flower.Has("dna"));
    EXPECT_FALSE(flower.Has("missing"));
}

TEST(Json, AcceptsMemberNamesWithoutQuotes) {
    Json preferences = Json::Parse(kPreferences);
    ASSERT_FALSE(preferences.IsError()) << preferences.ErrorText();
    EXPECT_EQ(preferences.Size(), 9u);
    EXPECT_EQ(preferences["current_skin"].AsInt(), 0);
    EXPECT_EQ(preferences["sound_volume"].AsInt(), 10);
    EXPECT_EQ(preferences["mobile_control"].AsString(), "BALANCED");
    EXPECT_EQ(preferences["modern_horizontal_sensitivity"].AsInt(), 65);

    // A colon inside a text is not a name's end; names may hold digits and mix with quoted ones.
    Json mixed = Json::Parse(R"({ note : "time: 10:30", level2:[1,{ x_1 :true}], "quoted":1 })");
    ASSERT_FALSE(mixed.IsError()) << mixed.ErrorText();
    EXPECT_EQ(mixed["note"].AsString(), "time: 10:30");
    EXPECT_TRUE(mixed["level2"][1]["x_1"].AsBool());
    EXPECT_EQ(mixed["quoted"].AsInt(), 1);
}

TEST(Json, MissingValuesReadAsEmptyTextAndZero) {
    Json flower = Json::Parse(kFlower);
    // Covers an unknown name, an index past the end, a negative index, an index into an object, a
    // name or index into a text, a chain through a missing value and a failed parse.
    for (const Json& missing :
         {flower["absent"], flower["levels"]["absent"], flower["boosts"][7], flower["boosts"][-1], flower[0],
          flower["name"]["x"], flower["name"][0], flower["absent"]["deeper"][3], Json::Parse("not json")}) {
        EXPECT_TRUE(missing.IsNull());
        EXPECT_EQ(missing.AsString(), "");
        EXPECT_EQ(missing.AsInt(), 0);
        EXPECT_EQ(missing.AsNumber(), 0.0);
        EXPECT_EQ(missing.Size(), 0u);
        EXPECT_FALSE(missing.Has("x"));
        // Equal iterators mean that a loop over a missing value simply runs zero times.
        EXPECT_EQ(missing.begin(), missing.end());
    }
}

TEST(Json, ReadsValuesAsTextAndNumbers) {
    // What one JSON text must give through AsString, AsNumber and AsLong.
    struct Case {
        const char* json;
        std::string text;
        double number;
        long long integer;
    };
    // A text is a number only if all of it is one, apart from spaces around it: "12abc" gives 0,
    // not 12. Fractions are cut toward zero, so -2.75 becomes -2. 9007199254740993 is 2^53 + 1,
    // which a double cannot hold, so AsLong must get its digits without going through one. Numbers
    // outside the range stop at LLONG_MAX or LLONG_MIN.
    for (auto& [json, text, number, integer] : std::vector<Case>{
             {"\"abc\"", "abc", 0, 0},
             {"\"12\"", "12", 12, 12},
             {"\" 2.5 \"", " 2.5 ", 2.5, 2},
             {"\"-7\"", "-7", -7, -7},
             {"\"1e3\"", "1e3", 1000, 1000},
             {"\"12abc\"", "12abc", 0, 0},
             {"\"\"", "", 0, 0},
             {"5", "5", 5, 5},
             {"-2.75", "-2.75", -2.75, -2},
             {"0.1", "0.1", 0.1, 0},
             {"true", "true", 1, 1},
             {"false", "false", 0, 0},
             {"null", "", 0, 0},
             {"[1,\"a\"]", "[1,\"a\"]", 0, 0},
             {"{\"a\":{}}", "{\"a\":{}}", 0, 0},
             {"\"9007199254740993\"", "9007199254740993", 9007199254740993.0, 9007199254740993LL},
             {"18446744073709551615", "18446744073709551615", 18446744073709551615.0, LLONG_MAX},
             {"-1e300", "-1e+300", -1e300, LLONG_MIN},
         }) {
        SCOPED_TRACE(json);
        Json value = Json::Parse(json);
        ASSERT_FALSE(value.IsError()) << value.ErrorText();
        EXPECT_EQ(value.AsString(), text);
        EXPECT_DOUBLE_EQ(value.AsNumber(), number);
        EXPECT_EQ(value.AsLong(), integer);
    }
    // AsInt stops at the limits of int instead of wrapping, for numbers and for numbers held as
    // text.
    EXPECT_EQ(Json::Parse("1e30").AsInt(), INT_MAX);
    EXPECT_EQ(Json::Parse("\"-5000000000\"").AsInt(), INT_MIN);
}

TEST(Json, MalformedTextIsAnErrorValue) {
    // The leniency about names ends here: a space inside a name, an empty name and single quotes
    // are refused, as are trailing commas, leading zeros and bytes that are not UTF-8.
    for (std::string text :
         {"", "   ", "{", "[1,2", "{\"a\" 1}", "nul", "{a:}", "[1,]", "\"unterminated", "{\"a\":1}}",
          "\xff\xfe", "\"bad \xc3\x28 utf8\"", "{a b:1}", "[1:2]", "01", "{:1}", "'single'"}) {
        SCOPED_TRACE(text);
        Json value = Json::Parse(text);
        EXPECT_TRUE(value.IsError());
        EXPECT_THAT(value.ErrorText(), HasSubstr("parse error"));
        // An error also reads as null, so code that does not ask IsError treats it like a missing
        // value.
        EXPECT_TRUE(value.IsNull());
        EXPECT_EQ(value.Dump(), "null");
    }
    // Refusing deep nesting keeps a long run of brackets from using up the stack. The limit must
    // still let 200 levels through, as the last check shows.
    Json deep = Json::Parse(std::string(100'000, '['));
    EXPECT_TRUE(deep.IsError());
    EXPECT_THAT(deep.ErrorText(), HasSubstr("nesting"));
    EXPECT_FALSE(Json::Parse(std::string(200, '[') + std::string(200, ']')).IsError());
}

TEST(Json, BuildsAndWritesCompactTextInOrder) {
    Json record = Json::Object();
    record.Set("score", 1200).Set("speed", 4.5).Set("name", "Ada").Set("guest", true).Set("none", nullptr);
    Json awards = Json::Array();
    awards.Push("DROP").Push(Json::Object().Set("type", "VOID").Set("points", 50));
    record.Set("awards", awards);
    // Setting a name that exists replaces the value in place, so score stays first in the output.
    record.Set("score", 1300);
    EXPECT_EQ(record.Dump(), R"({"score":1300,"speed":4.5,"name":"Ada","guest":true,"none":null,)"
                             R"("awards":["DROP",{"type":"VOID","points":50}]})");
    EXPECT_EQ(Json::Parse(record.Dump()).Dump(), record.Dump());

    std::vector<std::string> names;
    for (auto [name, value] : record)
        names.emplace_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"score", "speed", "name", "guest", "none", "awards"}));
    std::vector<std::string> elements;
    // Arrays yield the same name and value pairs as objects; only the value matters here.
    for (auto [name, value] : awards)
        elements.push_back(value.Dump());
    EXPECT_EQ(elements, (std::vector<std::string>{"\"DROP\"", R"({"type":"VOID","points":50})"}));

    EXPECT_EQ(Json("text with \"quotes\"\n").Dump(), R"("text with \"quotes\"\n")");
    // JSON has no way to write infinity, so it becomes null.
    EXPECT_EQ(Json(std::numeric_limits<double>::infinity()).Dump(), "null");
    // Unlike the parser, a value built from a bad byte accepts it and writes U+FFFD in its place,
    // which is ef bf bd in UTF-8.
    EXPECT_EQ(Json(std::string("bad \xff byte")).Dump(), "\"bad \xef\xbf\xbd byte\"");
    // Set on something that is not an object replaces it with one, so the 7 is lost. Push likewise
    // turns null into an array.
    EXPECT_EQ(Json(7).Set("now", "an object").Dump(), R"({"now":"an object"})");
    EXPECT_EQ(Json().Push(1).Dump(), "[1]");
}

TEST(Json, CopiesAndMembersAreIndependentValues) {
    Json original = Json::Parse(R"({"levels":{"air":1},"list":[1]})");
    Json copy = original;
    // Both copies are taken before any edit, so each of the three changes below may show up only
    // in its own value.
    Json levels = original["levels"];
    copy.Set("added", 1);
    levels.Set("air", 5);
    original.Set("levels", "replaced");
    EXPECT_EQ(copy.Dump(), R"({"levels":{"air":1},"list":[1],"added":1})");
    EXPECT_EQ(levels.Dump(), R"({"air":5})");
    EXPECT_EQ(original.Dump(), R"({"levels":"replaced","list":[1]})");

    Json self = Json::Object().Set("a", 1);
    // The member is a copy of self from before the call, so the result is one level deep and not a
    // cycle.
    self.Set("self", self);
    EXPECT_EQ(self.Dump(), R"({"a":1,"self":{"a":1}})");
}

// Mutated records, truncations and splices of valid ones: parsing never crashes or throws, an
// accepted text writes back to text that parses to the same value, and every reader copes.
TEST(Json, SurvivesThousandsOfMutatedInputs) {
    const std::vector<std::string> seeds = {kFlower, kPreferences, R"([1,-2.5e3,"x",true,false,null,{},[]])",
                                            R"({"a":{"b":{"c":[0,{"d":"\u263a"}]}}})",
                                            R"({name:"x",list:[{id:1},{id:2}],"esc":"\\\"\/\b\f\n\r\t"})"};
    // Holds JSON's punctuation, the letters of its literals, number characters, control bytes, and
    // high bytes that can form a valid é or break the UTF-8.
    const std::string alphabet = "{}[]:,\"\\ 0123456789.eE+-truefalsnu_xyz\x01\x7f\xc3\xa9\xff";
    // The fixed seed makes a failure repeatable with the same standard library; how the
    // distribution draws its numbers may differ between libraries.
    std::mt19937 random(20261222);
    // Gives an index from 0 to n - 1. For n of 0 it returns 0, because n - 1 would wrap to the
    // largest size_t.
    auto pick = [&](std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    // Counts the inputs that parse; the last check wants more than 6000 / 20 = 300 of them.
    int accepted = 0;
    constexpr int kInputs = 6000;
    for (int i = 0; i < kInputs; ++i) {
        std::string text = seeds[pick(seeds.size())];
        for (int edits = 1 + static_cast<int>(pick(4)); edits > 0; --edits) {
            // May equal the text's size, which suits inserting and cutting but not erasing or
            // overwriting, hence the checks in those two cases.
            std::size_t at = pick(text.size() + 1);
            switch (pick(5)) {
            case 0:
                text.insert(at, 1, alphabet[pick(alphabet.size())]);
                break;
            case 1:
                if (at < text.size()) text.erase(at, 1 + pick(8));
                break;
            case 2:
                if (at < text.size()) text[at] = alphabet[pick(alphabet.size())];
                break;
            case 3:
                text.resize(at);
                break;
            case 4:
                // Copies up to 15 characters from elsewhere in the text. After a cut to nothing,
                // pick gives 0, which substr still accepts on an empty string.
                text.insert(at, text.substr(pick(text.size()), pick(16)));
                break;
            }
        }
        Json value = Json::Parse(text);
        if (value.IsError()) {
            EXPECT_FALSE(value.ErrorText().empty());
            EXPECT_TRUE(value.IsNull());
            continue;
        }
        ++accepted;
        std::string written = value.Dump();
        Json again = Json::Parse(written);
        ASSERT_FALSE(again.IsError()) << text << " -> " << written;
        // The output may differ from the input, as names gain quotes and spacing goes, so the
        // second writing is compared with the first.
        EXPECT_EQ(again.Dump(), written) << text;
        (void)value.AsString();
        (void)value.AsLong();
        // The results are dropped: what counts is that reading and chained lookups return for
        // members of whatever type the mutation left.
        for (auto [name, member] : value) {
            (void)member.AsNumber();
            (void)member[0][std::string(name)].AsString();
        }
    }
    // The mutations must leave a fair share valid, or the test would only exercise the error path.
    EXPECT_GT(accepted, kInputs / 20);
}
