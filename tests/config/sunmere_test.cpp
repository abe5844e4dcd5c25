// Reading and writing rules of the settings document.
#include "config/sunmere.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "tests/config/settings_test_util.h"

namespace {

using sm_test::kDefaultsFlat;

// Parses without validation. A parse error comes back as "!" plus the exception text, so a failure
// case compares as a plain string like any success.
std::string Read(const std::string& xml) {
    return sm_test::FlatOf(xml);
}

std::string Write(const Sunmere& doc) {
    std::ostringstream out;
    // No namespace map, UTF-8 and flags 0. The first test pins the resulting declaration and
    // two-space indentation, so changing these arguments changes its expected text.
    SerializeSunmere(out, doc, xml_schema::namespace_infomap(), "UTF-8", 0);
    return out.str();
}

Sunmere Defaults() {
    // Built from the generated default values, with an empty token, a zero region and tip false.
    // The first test shows that this reads back as kDefaultsFlat.
    return Sunmere(User(""),
                   Conf(Lang(Lang::src_default_value(), Lang::dst_default_value()), Region(0, 0, 0, 0),
                        Conf::engine_default_value(), Conf::effect_default_value(),
                        Shortcut(Shortcut::translate_default_value(), Shortcut::region_default_value()), false));
}

// Each fragment is one conf member with values that differ from the defaults. kWrittenOrder joins
// them in the order the writer emits them, and a correct read of all six gives kWrittenFlat, where
// the translate shortcut keeps its upper case.
const std::string kLang = "<lang><src>eng</src><dst>chs</dst></lang>";
const std::string kRegion = "<region><left>-8</left><top>0</top><right>1920</right><bottom>1080</bottom></region>";
const std::string kEngine = "<engine>vertical</engine>";
const std::string kEffect = "<effect>uncover</effect>";
const std::string kShortcut = "<shortcut><translate>CTRL+ALT+T</translate><region>ctrl+shift+r</region></shortcut>";
const std::string kTip = "<tip>true</tip>";
const std::string kWrittenOrder = kLang + kRegion + kEngine + kEffect + kShortcut + kTip;
const char kWrittenFlat[] = "tok|eng|chs|-8,0,1920,1080|vertical|uncover|CTRL+ALT+T|ctrl+shift+r|true";

// The default user holds token "tok", the first field of kWrittenFlat. Cases that test the token
// pass their own user content.
std::string Doc(const std::string& conf, const std::string& user = "<token>tok</token>") {
    return "<?xml version=\"1.0\"?><sunmere><user>" + user + "</user><conf>" + conf + "</conf></sunmere>";
}

// Only the tip text varies, so these cases isolate how the boolean is converted.
std::string WithTip(const std::string& tip) {
    return Doc(kLang + kRegion + kEngine + kEffect + kShortcut + "<tip>" + tip + "</tip>");
}

TEST(SettingsDocument, DefaultDocumentIsWrittenAndReadBack) {
    const std::string xml = Write(Defaults());
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
              "<sunmere>\n"
              "  <user>\n    <token/>\n  </user>\n"
              "  <conf>\n"
              "    <lang>\n      <src>jap</src>\n      <dst>chs</dst>\n    </lang>\n"
              "    <region>\n      <left>0</left>\n      <top>0</top>\n      <right>0</right>\n"
              "      <bottom>0</bottom>\n    </region>\n"
              "    <engine>horizontal</engine>\n    <effect>cover</effect>\n"
              "    <shortcut>\n      <translate>ctrl+alt+t</translate>\n      <region>ctrl+alt+r</region>\n"
              "    </shortcut>\n"
              "    <tip>false</tip>\n"
              "  </conf>\n"
              "</sunmere>\n");
    // The written default document must read back to the same flat form.
    EXPECT_EQ(Read(xml), kDefaultsFlat);
}

// The table shows the reading rules. Conf members may come in any order. Comments, text,
// processing instructions and attributes between them are skipped. An unknown or namespaced
// element before tip fails. Extra elements after all members are ignored, although a repeated lang
// is still read and fails when incomplete. A tip is true for "1" and " true " but false for "yes"
// and "TRUE".
TEST(SettingsDocument, ReadingRules) {
    const struct {
        const char* name;
        std::string xml;
        std::string expected;
    } cases[] = {
        {"written order", Doc(kWrittenOrder), kWrittenFlat},
        {"conf members reversed", Doc(kTip + kShortcut + kEffect + kEngine + kRegion + kLang), kWrittenFlat},
        {"comments, text and attributes between members",
         Doc("<!-- c -->" + kLang + "text<?pi x?>" + kRegion + kEngine + kEffect + kShortcut + "<tip a=\"1\">true</tip>"),
         kWrittenFlat},
        {"unknown element before tip",
         Doc(kLang + kRegion + kEngine + kEffect + kShortcut + "<extra/>" + kTip), "!expected element not encountered"},
        {"unknown element after the members", Doc(kWrittenOrder + "<extra>1</extra>"), kWrittenFlat},
        {"namespaced member ends the scan",
         Doc(kLang + kRegion + kEngine + kEffect + kShortcut + "<tip xmlns=\"urn:x\">true</tip>"),
         "!expected element not encountered"},
        {"repeated lang after the members",
         Doc(kWrittenOrder + "<lang><src>kor</src><dst>rus</dst></lang>"), kWrittenFlat},
        {"repeated lang that cannot be read", Doc(kWrittenOrder + "<lang><src>kor</src></lang>"),
         "!expected element not encountered"},
        {"repeated tip is not converted", Doc(kWrittenOrder + "<tip><bad/></tip>"), kWrittenFlat},
        {"tip 1", WithTip("1"), kWrittenFlat},
        {"tip with surrounding blanks", WithTip(" true "), kWrittenFlat},
        {"tip yes", WithTip("yes"), "tok|eng|chs|-8,0,1920,1080|vertical|uncover|CTRL+ALT+T|ctrl+shift+r|false"},
        {"tip TRUE", WithTip("TRUE"), "tok|eng|chs|-8,0,1920,1080|vertical|uncover|CTRL+ALT+T|ctrl+shift+r|false"},
        {"empty token", Doc(kWrittenOrder, "<token></token>"),
         "|eng|chs|-8,0,1920,1080|vertical|uncover|CTRL+ALT+T|ctrl+shift+r|true"},
        {"token keeps blanks and joins CDATA", Doc(kWrittenOrder, "<token> a<![CDATA[<b>]]> </token>"),
         " a<b> |eng|chs|-8,0,1920,1080|vertical|uncover|CTRL+ALT+T|ctrl+shift+r|true"},
        {"integers with blanks", Doc(kLang + "<region><left> 5 </left><top>-1</top><right>7</right><bottom>9</bottom>"
                                     "</region>" + kEngine + kEffect + kShortcut + kTip),
         "tok|eng|chs|5,-1,7,9|vertical|uncover|CTRL+ALT+T|ctrl+shift+r|true"},
        {"element inside a string", Doc(kWrittenOrder, "<token>a<b/></token>"), "!expected text content"},
        {"missing user", "<sunmere><conf>" + kWrittenOrder + "</conf></sunmere>", "!expected element not encountered"},
        {"namespaced root", "<sunmere xmlns=\"urn:sunmere\"><user><token/></user><conf>" + kWrittenOrder +
                                "</conf></sunmere>",
         "!unexpected element encountered"},
        {"other root", "<settings><user><token/></user><conf>" + kWrittenOrder + "</conf></settings>",
         "!unexpected element encountered"},
        {"not well-formed", "<sunmere><user>", "!instance document parsing failed"},
        {"not XML", "this is not xml", "!instance document parsing failed"},
        {"empty", "", "!instance document parsing failed"},
    };
    // The case name is streamed into the message to say which row failed.
    for (const auto& c : cases) EXPECT_EQ(Read(c.xml), c.expected) << c.name;
}

// Special XML characters, non-ASCII text and both int32 extremes must survive a write and a read.
TEST(SettingsDocument, WrittenValuesReadBackUnchanged) {
    Sunmere doc = Defaults();
    doc.user().token("a<b>&\"c\" 令牌");
    doc.conf().lang().src("kor");
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // int, so negating it would not give an int.
    doc.conf().region(Region(-8, -2147483647 - 1, 1920, 2147483647));
    doc.conf().shortcut().translate("CTRL+SHIFT+F1");
    doc.conf().tip(true);
    const std::string xml = Write(doc);
    // Checks that a negative left and a true tip are written in their plain forms.
    EXPECT_NE(xml.find("<left>-8</left>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<tip>true</tip>"), std::string::npos) << xml;
    EXPECT_EQ(Read(xml), "a<b>&\"c\" 令牌|kor|chs|-8,-2147483648,1920,2147483647|horizontal|cover|CTRL+SHIFT+F1|"
                         "ctrl+alt+r|true");
}

TEST(SettingsDocument, AssignmentCopiesDeeply) {
    Sunmere doc = Defaults();
    Sunmere other = Defaults();
    other.conf().engine("vertical");
    // Changing other after the assignment must leave doc at "vertical". Self-assignment must also
    // keep the value.
    doc = other;
    other.conf().engine("horizontal");
    EXPECT_EQ(doc.conf().engine(), "vertical");
    doc = doc;
    EXPECT_EQ(doc.conf().engine(), "vertical");
}

}  // namespace
