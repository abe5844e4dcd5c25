// Reading the services' replies: the documented cases, then seeded random
// mutations and truncations of a valid reply, which must never crash or hang.

#include <gtest/gtest.h>
#include <json/json.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "logic/lexoria.h"

namespace {

using Lines = std::vector<LexoriaResult>;

// Any parse failure or exception yields a null Json::Value, so text that is not JSON reaches
// ReadBaiduReply as null rather than stopping the test.
Json::Value ParseJsonCpp(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &value, nullptr)) value = Json::Value();
    } catch (const std::exception&) {
        value = Json::Value();
    }
    return value;
}

// One Baidu entry whose %s takes the words. Location 10,20 with width 100 and height 30 spans
// 10,20..110,50, matching the four vertexes.
const char kBaiduEntry[] =
    R"({"words":"%s","location":{"left":10,"top":20,"width":100,"height":30},)"
    R"("vertexes_location":[{"x":10,"y":20},{"x":110,"y":20},{"x":110,"y":50},{"x":10,"y":50}]})";

// The words go in unescaped in place of the first %s, so they must already be valid inside a JSON
// string.
std::string BaiduEntry(const std::string& words) {
    std::string entry = kBaiduEntry;
    return entry.replace(entry.find("%s"), 2, words);
}

// Each line takes srcLang and dstLang from the task. Its rectangle is left + width = 110 by top +
// height = 50, and its corners are copied from the vertexes.
TEST(BaiduReply, LinesWithTaskLanguages) {
    LexoriaSource task;
    task.srcLang = 2;
    task.dstLang = 0;
    Lines lines;
    ASSERT_TRUE(Lexoria::ReadBaiduReply(
        ParseJsonCpp(R"({"log_id":"abc","words_result":[)" + BaiduEntry("one") + "," + BaiduEntry("two") + "]}"), task,
        lines));
    EXPECT_EQ(task.logId, "abc");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].src, "two");
    EXPECT_EQ(lines[0].rect.left, 10);
    EXPECT_EQ(lines[0].rect.top, 20);
    EXPECT_EQ(lines[0].rect.right, 110);
    EXPECT_EQ(lines[0].rect.bottom, 50);
    EXPECT_EQ(lines[0].points[2].x, 110);
    EXPECT_EQ(lines[0].points[3].y, 50);
    EXPECT_EQ(lines[0].srcLang, 2);
    EXPECT_EQ(lines[0].dstLang, 0);
    EXPECT_FALSE(lines[0].vertical);
    EXPECT_TRUE(task.ocrErrInfo.empty());
}

// A numeric log_id becomes its decimal string. 9007199254740993 is 2^53 + 1, which a double cannot
// hold, so the exact string shows the value is not read through floating point.
TEST(BaiduReply, IntegerLogIdAndEmptyResult) {
    LexoriaSource task;
    Lines lines;
    EXPECT_TRUE(Lexoria::ReadBaiduReply(ParseJsonCpp(R"({"log_id":42,"words_result":[]})"), task, lines));
    EXPECT_EQ(task.logId, "42");
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(Lexoria::ReadBaiduReply(ParseJsonCpp(R"({"log_id":9007199254740993,"words_result":[]})"), task, lines));
    EXPECT_EQ(task.logId, "9007199254740993");
}

// Each failure writes a fixed prefix followed by the whole reply's styled JSON. An array reply
// fails like a reply missing log_id.
TEST(BaiduReply, InvalidReplies) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"words_result":[]})", "ocr : result json is invalid, no \"log_id\", "},
        {R"([1,2])", "ocr : result json is invalid, no \"log_id\", "},
        {R"({"log_id":1})", "ocr : result json is invalid, no \"words_result\", "},
        {R"({"log_id":1,"words_result":{}})", "ocr : result json is invalid, \"words_result\" is not an array, "},
        {R"({"log_id":1,"words_result":[3]})", "ocr : index 0 is not an object, "},
    };
    for (const auto& [text, prefix] : cases) {
        LexoriaSource task;
        Lines lines;
        const Json::Value reply = ParseJsonCpp(text);
        EXPECT_FALSE(Lexoria::ReadBaiduReply(reply, task, lines)) << text;
        EXPECT_EQ(task.ocrErrInfo, prefix + reply.toStyledString()) << text;
    }
}

TEST(BaiduReply, BadEntryFailsOnlyItself) {
    std::string bad = BaiduEntry("bad");
    // 16 is the length of the removed fourth vertex with its leading comma, leaving three
    // vertexes.
    bad.replace(bad.find(R"(,{"x":10,"y":50})"), 16, "");  // three vertexes
    const Json::Value reply =
        ParseJsonCpp(R"({"log_id":7,"words_result":[)" + BaiduEntry("a") + "," + bad + "," + BaiduEntry("c") + "]}");
    LexoriaSource task;
    Lines lines;
    // The reply fails, yet entries "a" and "c" are still added, and the message names index 1
    // only.
    EXPECT_FALSE(Lexoria::ReadBaiduReply(reply, task, lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].src, "c");
    EXPECT_EQ(task.ocrErrInfo, "ocr : parse result with index 1 failed, " + reply.toStyledString());
}

// Every entry must fail: missing words, location not an object, non-string words, missing height,
// string left, vertexes not an array, vertexes not objects, or a vertex without y.
TEST(BaiduReply, EntryChecks) {
    const char* const cases[] = {
        R"({"location":{},"vertexes_location":[]})",
        R"({"words":"a","location":[],"vertexes_location":[]})",
        R"({"words":1,"location":{},"vertexes_location":[]})",
        R"({"words":"a","location":{"left":1,"top":1,"width":1},"vertexes_location":[]})",
        R"({"words":"a","location":{"left":"1","top":1,"width":1,"height":1},"vertexes_location":[]})",
        R"({"words":"a","location":{"left":1,"top":1,"width":1,"height":1},"vertexes_location":{}})",
        R"({"words":"a","location":{"left":1,"top":1,"width":1,"height":1},"vertexes_location":[1,2,3,4]})",
        R"({"words":"a","location":{"left":1,"top":1,"width":1,"height":1},)"
        R"("vertexes_location":[{"x":1,"y":1},{"x":1,"y":1},{"x":1,"y":1},{"x":1}]})",
    };
    for (const char* text : cases) {
        LexoriaResult line;
        EXPECT_FALSE(Lexoria::ParseOCROnceBaidu(ParseJsonCpp(text), line)) << text;
    }
}

// boundingBox lists four corners as eight numbers. The rectangle is the corners inset by 2 on each
// side, so 10,20..110,50 gives 12,22..108,48. dir "v" marks a vertical line, lang maps "en" to 2,
// "ja" to 3 and the unknown "xx" to 0, and dstLang comes from the task. A line without a box is
// skipped but the reply still succeeds.
TEST(YoudaoOcrReply, RegionsAndLines) {
    const std::string body =
        R"({"errorCode":"0","Result":{"regions":[)"
        R"({"dir":"h","lang":"en","lines":[{"text":"hello","boundingBox":"10,20,110,20,110,50,10,50"},)"
        R"({"text":"no box"},{"text":"lenient","boundingBox":" 5x,-3,,abc,7,8,9,10,11,12"}]},)"
        R"({"dir":"v","lang":"ja","lines":[{"text":"tate","boundingBox":"1,2,3,4,5,6,7,8"}]},)"
        R"({"lang":"xx","lines":[{"text":"other","boundingBox":"1,2,3,4,5,6,7,8"}]}]}})";
    LexoriaSource task;
    task.dstLang = 4;
    Lines lines;
    ASSERT_TRUE(Lexoria::ReadYoudaoOcrReply(body, task, lines));
    ASSERT_EQ(lines.size(), 4u);
    const LexoriaResult& hello = lines[0];
    EXPECT_EQ(hello.src, "hello");
    EXPECT_EQ(hello.rect.left, 12);
    EXPECT_EQ(hello.rect.top, 22);
    EXPECT_EQ(hello.rect.right, 108);
    EXPECT_EQ(hello.rect.bottom, 48);
    const POINT corners[4] = {{10, 20}, {110, 20}, {110, 50}, {10, 50}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(hello.points[k].x, corners[k].x);
        EXPECT_EQ(hello.points[k].y, corners[k].y);
    }
    EXPECT_EQ(hello.srcLang, 2);
    EXPECT_EQ(hello.dstLang, 4);
    EXPECT_FALSE(hello.vertical);
    // " 5x", "-3", "abc" read leniently; the empty piece is skipped.
    EXPECT_EQ(lines[1].points[0].x, 5);
    EXPECT_EQ(lines[1].points[0].y, -3);
    EXPECT_EQ(lines[1].points[1].x, 0);
    EXPECT_EQ(lines[1].points[3].y, 11);
    EXPECT_TRUE(lines[2].vertical);
    EXPECT_EQ(lines[2].srcLang, 3);
    EXPECT_EQ(lines[3].srcLang, 0);
    // The skipped line is recorded with its compact JSON after the prefix.
    EXPECT_EQ(task.ocrErrInfo, R"(parse line failed, {"text":"no box"})");
}

// errorCode must be the string "0"; a numeric 0, another code, a missing code or text that is not
// JSON all fail. Success with no Result or an empty Result gives true and no lines. A non-string
// lang or text fails, and every case leaves lines empty.
TEST(YoudaoOcrReply, Outcomes) {
    const std::pair<const char*, bool> cases[] = {
        {R"({"errorCode":"0"})", true},
        {R"({"errorCode":"0","Result":{}})", true},
        {R"({"errorCode":"108"})", false},
        {R"({"errorCode":0})", false},
        {R"({})", false},
        {R"(not json)", false},
        {R"({"errorCode":"0","Result":{"regions":[{"lang":5,"lines":[]}]}})", false},
        {R"({"errorCode":"0","Result":{"regions":[{"lines":[{"text":1,"boundingBox":"1,2,3,4,5,6,7,8"}]}]}})", false},
    };
    for (const auto& [body, ok] : cases) {
        LexoriaSource task;
        Lines lines;
        EXPECT_EQ(Lexoria::ReadYoudaoOcrReply(body, task, lines), ok) << body;
        EXPECT_TRUE(lines.empty()) << body;
    }
}

// One Youdao region holding `lines` (JSON text) inside a successful reply.
std::string YoudaoRegions(const std::string& regions) {
    // The argument becomes the value of "regions" unchanged, so tests can put any JSON there,
    // including wrong types.
    return R"({"errorCode":"0","Result":{"regions":)" + regions + "}}";
}

// A well-formed line reused inside the rows below.
const char kYoudaoLine[] = R"({"text":"t","boundingBox":"1,2,3,4,5,6,7,8"})";

// A member of the wrong type fails the whole reply, so that the engine falls
// back to Baidu; a missing member fails only its line.
TEST(YoudaoOcrReply, WrongTypesFailTheWholeReply) {
    // The passing rows show that missing members cost only their line or region. A line without
    // text or box, or a region without lines, just adds nothing. Every other row puts a wrong type
    // at some level, from Result down to boundingBox, and fails.
    const std::string line = kYoudaoLine;
    const struct {
        std::string body;
        bool ok;
        size_t lines;
    } cases[] = {
        {YoudaoRegions(R"([{"dir":"h","lang":"en","lines":[)" + line + "]}]"), true, 1},
        {YoudaoRegions(R"([{"lines":[{"text":"no box"},{"boundingBox":"1,2,3,4,5,6,7,8"}]}])"), true, 0},
        {YoudaoRegions(R"([{"dir":"h"}])"), true, 0},
        {R"({"errorCode":"0","Result":[]})", false, 0},
        {R"({"errorCode":"0","Result":"none"})", false, 0},
        {R"({"errorCode":"0","Result":null})", false, 0},
        {YoudaoRegions(R"({"r":{"lines":[)" + line + "]}}"), false, 0},
        {YoudaoRegions(R"("regions")"), false, 0},
        {YoudaoRegions("[5]"), false, 0},
        {YoudaoRegions(R"([{"lines":{"l":)" + line + "}}]"), false, 0},
        {YoudaoRegions(R"([{"lines":5}])"), false, 0},
        {YoudaoRegions(R"([{"lines":[5]}])"), false, 0},
        {YoudaoRegions(R"([{"lines":[[]]}])"), false, 0},
        {YoudaoRegions(R"([{"dir":1,"lines":[]}])"), false, 0},
        {YoudaoRegions(R"([{"lines":[{"text":"t","boundingBox":[1,2,3,4,5,6,7,8]}]}])"), false, 0},
        {YoudaoRegions(R"([{"lines":[{"boundingBox":5}]}])"), false, 0},
        {YoudaoRegions(R"([{"lines":[{"text":null}]}])"), false, 0},
        // Lines read before the wrong type stay.
        {YoudaoRegions(R"([{"lines":[)" + line + R"(]},{"lines":{}}])"), false, 1},
    };
    // lines is checked even on failure, because lines read before the wrong type are kept.
    for (const auto& c : cases) {
        LexoriaSource task;
        Lines lines;
        EXPECT_EQ(Lexoria::ReadYoudaoOcrReply(c.body, task, lines), c.ok) << c.body;
        EXPECT_EQ(lines.size(), c.lines) << c.body;
    }
}

const char kVolcReply[] =
    R"({"code":10000,"message":"Success","data":{"line_texts":["a","b","c"],)"
    R"("line_rects":[{"x":1,"y":2,"width":10,"height":5},{"x":1,"y":12,"width":10,"height":5},)"
    R"({"x":1,"y":22,"width":10,"height":5}],)"
    R"("polygons":[[[1,2],[11,2],[11,7],[1,7]],[[1,12],[11,12],[11,17],[1,17]],[[1,22],[11,22],[11,27],[1,27]]]}})";

TEST(VolcEngineReply, ParallelArraysGiveLines) {
    LexoriaSource task;
    task.srcLang = 3;
    task.dstLang = 1;
    Lines lines;
    ASSERT_TRUE(Lexoria::ReadVolcEngineReply(kVolcReply, task, lines));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].src, "c");
    EXPECT_EQ(lines[1].rect.top, 12);
    EXPECT_EQ(lines[1].rect.right, 11);
    EXPECT_EQ(lines[1].rect.bottom, 17);
    EXPECT_EQ(lines[2].points[2].x, 11);
    EXPECT_EQ(lines[2].points[2].y, 27);
    for (const LexoriaResult& line : lines) {
        EXPECT_FALSE(line.vertical);
        EXPECT_EQ(line.srcLang, 3);
        EXPECT_EQ(line.dstLang, 1);
    }
}

TEST(VolcEngineReply, Outcomes) {
    // The 11 characters removed are the first rectangle's height with its comma, so line "a" lacks
    // a height. The reply still succeeds with lines "b" and "c".
    std::string noHeight = kVolcReply;
    noHeight.replace(noHeight.find(R"(,"height":5},{"x":1,"y":12)"), 11, "");
    // The 32 characters removed are the third polygon with its comma, leaving two polygons for
    // three texts. That fails the reply, but the two complete lines are kept.
    std::string shortPolygons = kVolcReply;
    shortPolygons.replace(shortPolygons.find(R"(,[[1,22])"), 32, "");
    struct Case {
        std::string body;
        bool ok;
        size_t lines;
    };
    const Case cases[] = {
        {noHeight, true, 2},
        {R"({"code":10000})", true, 0},
        {R"({"code":10000,"data":{}})", true, 0},
        {R"({"code":50000,"message":"bad"})", false, 0},
        {R"({"message":"no code"})", false, 0},
        {"<html>", false, 0},
        {shortPolygons, false, 2},
        {R"({"code":10000,"data":{"line_texts":[1],"line_rects":[{}],"polygons":[[]]}})", false, 0},
    };
    for (const Case& c : cases) {
        LexoriaSource task;
        Lines lines;
        EXPECT_EQ(Lexoria::ReadVolcEngineReply(c.body, task, lines), c.ok) << c.body;
        EXPECT_EQ(lines.size(), c.lines) << c.body;
    }
    // The message for the line missing its height names that line's text, its rectangle as parsed
    // and its polygon.
    LexoriaSource task;
    Lines lines;
    Lexoria::ReadVolcEngineReply(noHeight, task, lines);
    EXPECT_EQ(task.ocrErrInfo, R"(parse line failed, text   "a", rect   {"width":10,"x":1,"y":2}, )"
                               R"(polygon   [[1,2],[11,2],[11,7],[1,7]])");
}

// One line of a successful VolcEngine reply, its three entries as JSON text.
std::string VolcLine(const std::string& text, const std::string& rect, const std::string& polygon) {
    // Each array holds one element, given as raw JSON so its type can be varied.
    return R"({"code":10000,"data":{"line_texts":[)" + text + R"(],"line_rects":[)" + rect + R"(],"polygons":[)" +
           polygon + "]}}";
}

// A value of the wrong type fails the whole reply, so that the engine falls
// back to Baidu; a missing one fails only its line.
TEST(VolcEngineReply, WrongTypesFailTheWholeReply) {
    // A rectangle without height, a polygon of three points or a point with one coordinate only
    // drops the line. Wrong types for the text, rectangle, polygon, point, coordinate, data or any
    // of the three arrays fail the reply.
    const std::string rect = R"({"x":1,"y":2,"width":10,"height":5})";
    const std::string polygon = "[[1,2],[11,2],[11,7],[1,7]]";
    const struct {
        std::string body;
        bool ok;
        size_t lines;
    } cases[] = {
        {VolcLine(R"("a")", rect, polygon), true, 1},
        {VolcLine(R"("a")", R"({"x":1,"y":2,"width":10})", polygon), true, 0},
        {VolcLine(R"("a")", rect, "[[1,2],[11,2],[11,7]]"), true, 0},
        {VolcLine(R"("a")", rect, "[[1,2],[11,2],[11,7],[1]]"), true, 0},
        {VolcLine("5", rect, polygon), false, 0},
        {VolcLine(R"("a")", R"("1,2,10,5")", polygon), false, 0},
        {VolcLine(R"("a")", "[1,2,10,5]", polygon), false, 0},
        {VolcLine(R"("a")", "null", polygon), false, 0},
        {VolcLine(R"("a")", R"({"x":true,"y":2,"width":10,"height":5})", polygon), false, 0},
        {VolcLine(R"("a")", R"({"x":1,"y":"2","width":10,"height":5})", polygon), false, 0},
        {VolcLine(R"("a")", R"({"x":1,"y":2,"width":10,"height":null})", polygon), false, 0},
        {VolcLine(R"("a")", rect, R"({"p":[1,2]})"), false, 0},
        {VolcLine(R"("a")", rect, R"("1,2,11,2,11,7,1,7")"), false, 0},
        {VolcLine(R"("a")", rect, R"([[1,2],[11,2],[11,7],{"x":1,"y":7}])"), false, 0},
        {VolcLine(R"("a")", rect, R"([[1,2],[11,2],[11,7],[1,"7"]])"), false, 0},
        {VolcLine(R"("a")", rect, "[[1,2],[11,2],[11,7],[false,7]]"), false, 0},
        // A missing value does not hide a wrong type elsewhere in the line.
        {VolcLine(R"("a")", R"({"x":1,"y":2,"width":10})", "{}"), false, 0},
        {R"({"code":10000,"data":[]})", false, 0},
        {R"({"code":10000,"data":"none"})", false, 0},
        {R"({"code":10000,"data":{"line_texts":{"0":"a"},"line_rects":[],"polygons":[]}})", false, 0},
        {R"({"code":10000,"data":{"line_texts":["a"],"line_rects":"r","polygons":[]}})", false, 0},
        {R"({"code":10000,"data":{"line_texts":["a"],"line_rects":[)" + rect + R"(],"polygons":{}}})", false, 0},
    };
    for (const auto& c : cases) {
        LexoriaSource task;
        Lines lines;
        EXPECT_EQ(Lexoria::ReadVolcEngineReply(c.body, task, lines), c.ok) << c.body;
        EXPECT_EQ(lines.size(), c.lines) << c.body;
    }
}

// Only the string errorCode "0" with a non-empty translation array succeeds, and answer is its
// first element verbatim. Every failing case leaves answer empty.
TEST(TranslateReply, Outcomes) {
    struct Case {
        const char* body;
        bool ok;
        const char* answer;
    };
    const Case cases[] = {
        {R"({"errorCode":"0","translation":["one\ntwo\n"]})", true, "one\ntwo\n"},
        {R"({"errorCode":"108","translation":["x"]})", false, ""},
        {R"({"errorCode":0,"translation":["x"]})", false, ""},
        {R"({"errorCode":"zero","translation":["x"]})", false, ""},
        {R"({"errorCode":"0","translation":[]})", false, ""},
        {R"({"errorCode":"0"})", false, ""},
        {R"(oops)", false, ""},
    };
    for (const Case& c : cases) {
        std::string answer;
        EXPECT_EQ(Lexoria::ReadTranslateReply(c.body, answer), c.ok) << c.body;
        EXPECT_EQ(answer, c.answer) << c.body;
    }
}

// Random edits of a valid reply: byte changes, insertions of JSON punctuation,
// deletions, and cuts.
class Mutator {
  public:
    // Seeding the engine makes every run produce the same edits.
    explicit Mutator(unsigned seed) : random_(seed) {}
    std::string Mutate(const std::string& text) {
        std::string out = text;
        // One to four edits. The loop stops once the text is empty, since Below(0) would ask for
        // the empty range 0..-1.
        const int edits = 1 + Below(4);
        for (int i = 0; i < edits && !out.empty(); ++i) {
            // The position is always inside the current text, 0..size-1.
            const size_t at = Below(static_cast<int>(out.size()));
            switch (Below(5)) {
                case 0:
                    // Overwrites one byte with any value 0..255, including control and non-ASCII
                    // bytes.
                    out[at] = static_cast<char>(Below(256));
                    break;
                case 1:
                    // Inserts one of the 12 characters in the literal, all of them JSON syntax or
                    // number characters.
                    out.insert(at, 1, "{}[]\",:0-.e\\"[Below(12)]);
                    break;
                case 2:
                    // Removes 1 to 8 bytes, and erase stops at the end of the text.
                    out.erase(at, 1 + Below(8));
                    break;
                case 3:
                    // Cuts the text at the position.
                    out.resize(at);
                    break;
                default:
                    // Inserts a copy of up to 15 bytes taken from elsewhere in the text, which can
                    // repeat keys, brackets or whole values.
                    out.insert(at, out.substr(Below(static_cast<int>(out.size())), Below(16)));
                    break;
            }
        }
        return out;
    }

  private:
    // Returns a uniform value in 0..n-1, so n must be at least 1.
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    std::mt19937 random_;
};

// Runs `read` on thousands of mutations; the valid reply must give `lines`
// lines, and the mutations must reach both outcomes.
template <typename Read>
void Fuzz(const std::string& valid, size_t validLines, Read read) {
    // Logging is switched off while thousands of bad replies are read, then restored at the end.
    const auto level = spdlog::get_level();
    spdlog::set_level(spdlog::level::off);
    Lines lines;
    // Checks the untouched reply first, so the mutations start from a reply known to give
    // validLines lines.
    EXPECT_TRUE(read(valid, lines));
    EXPECT_EQ(lines.size(), validLines);
    int successes = 0;
    int failures = 0;
    // A fixed seed makes any failing mutation repeat on the next run.
    Mutator mutator(20261212);
    for (int i = 0; i < 4000; ++i) {
        lines.clear();
        (read(mutator.Mutate(valid), lines) ? successes : failures)++;
    }
    // Every prefix of the valid reply, from empty to one byte short, must return without yielding
    // more lines than the whole reply.
    for (size_t cut = 0; cut < valid.size(); ++cut) {
        lines.clear();
        read(valid.substr(0, cut), lines);
        EXPECT_LE(lines.size(), validLines);
    }
    spdlog::set_level(level);
    // Both counts above zero show that the edits reach both the success path and the failure path.
    EXPECT_GT(successes, 0);
    EXPECT_GT(failures, 0);
}

TEST(ReplyRobustness, Baidu) {
    const std::string valid = R"({"log_id":1,"words_result_num":3,"words_result":[)" + BaiduEntry("a") + "," +
                              BaiduEntry("b") + "," + BaiduEntry("c") + "]}";
    // The Baidu reader takes parsed JSON, so each mutation goes through ParseJsonCpp, and
    // unparseable text arrives as a null value.
    Fuzz(valid, 3, [](const std::string& body, Lines& lines) {
        LexoriaSource task;
        return Lexoria::ReadBaiduReply(ParseJsonCpp(body), task, lines);
    });
}

TEST(ReplyRobustness, YoudaoOcr) {
    const std::string valid =
        R"({"errorCode":"0","Result":{"orientation":"UP","regions":[{"dir":"h","lang":"en","boundingBox":"1,2,3,4,5,6,7,8",)"
        R"("lines":[{"text":"hello","boundingBox":"10,20,110,20,110,50,10,50","words":[]},)"
        R"({"text":"world","boundingBox":"10,60,110,60,110,90,10,90"}]}]}})";
    Fuzz(valid, 2, [](const std::string& body, Lines& lines) {
        LexoriaSource task;
        return Lexoria::ReadYoudaoOcrReply(body, task, lines);
    });
}

TEST(ReplyRobustness, VolcEngine) {
    // The VolcEngine and Youdao readers parse the text themselves, so the raw mutation goes
    // straight in.
    Fuzz(kVolcReply, 3, [](const std::string& body, Lines& lines) {
        LexoriaSource task;
        return Lexoria::ReadVolcEngineReply(body, task, lines);
    });
}

TEST(ReplyRobustness, Translation) {
    // The translation reader fills no lines, so the valid count is 0 and the lines argument goes
    // unused.
    Fuzz(R"({"errorCode":"0","query":"a\nb\n","translation":["A\nB\n"],"l":"en2zh-CHS"})", 0,
         [](const std::string& body, Lines&) {
             std::string answer;
             return Lexoria::ReadTranslateReply(body, answer);
         });
}

}  // namespace
