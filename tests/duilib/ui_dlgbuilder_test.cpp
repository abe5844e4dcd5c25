// Skins built into control trees: the tree, the window attributes and fonts,
// and what happens to unknown attributes, unknown controls, missing files and
// files that are not XML.

#include "duilib/ui_dlgbuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "duilib/UIlib.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_files.h"
#include "utils/sm_string.h"

namespace {

using namespace DuiLib;

// Each test gets a fresh resource folder with a "sub" folder inside it, its own log capture, and
// its own paint manager. Skins are written into that folder, and tests check the results through
// `pm_` and the captured log lines.
class DialogBuilderTest : public ::testing::Test {
  protected:
    // Removing the folder first means files left by an earlier run cannot satisfy a lookup.
    // Pointing the resource path at the folder is what lets `Create` resolve relative names such
    // as "sub/ok.xml".
    void SetUp() override {
        dir_ = CPaintManagerUI::GetInstancePath().Str() + L"resource_builder_test";
        sm_test::RemoveTree(dir_);
        ::CreateDirectoryW(dir_.c_str(), nullptr);
        ::CreateDirectoryW((dir_ + L"\\sub").c_str(), nullptr);
        CPaintManagerUI::SetResourcePath(dir_.c_str());
    }
    // Removing the whole tree leaves nothing for the next test's `SetUp` to find.
    void TearDown() override { sm_test::RemoveTree(dir_); }

    // The name is joined to `dir_` with a backslash, so it may contain its own subfolder. The text
    // is written as bytes, so a skin's UTF-8 reaches the builder unchanged.
    void Write(const std::wstring& name, const std::string& text) {
        ASSERT_TRUE(sm_test::WriteFileBytes(dir_ + L"\\" + name, text));
    }

    // This is a substring match against every captured line. It returns true as soon as any line
    // contains `part`, so a check needs only a telling fragment of the message.
    bool Logged(const std::string& part) const {
        for (const auto& line : log_.Lines()) {
            if (line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::wstring dir_;
    sm_test::LogCapture log_;
    // The builder is given this manager. It receives the window attributes and fonts from the
    // skin, and later the tree through `AttachDialog`.
    CPaintManagerUI pm_;
};

// One skin covers window size, caption, sizebox and mininfo, two fonts with one marked default, a
// class default for Button, nested layouts, non-ASCII text, and one unknown attribute (frobnicate)
// on the close button.
const char kSkin[] =
    u8R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="360,180" caption="0,0,0,36" sizebox="4,5,6,7" mininfo="200,100">
  <Font id="0" name="Microsoft YaHei UI" size="14" bold="true"/>
  <Font id="1" name="Microsoft YaHei UI" size="12" default="true"/>
  <Default name="Button" value="height=&quot;30&quot; textcolor=&quot;#FF646A73&quot;"/>
  <VerticalLayout name="root" bkcolor="#FFFFFFFF" inset="1,2,3,4">
    <HorizontalLayout name="caption" height="36" bkcolor="#FFF5F7FA">
      <Label name="title" text="森湄翻译" font="0" textcolor="#FF1F2329" textpadding="16,0,0,0"/>
      <Button name="close" width="36" text="×" hotbkcolor="#FFF54A45" frobnicate="42"/>
    </HorizontalLayout>
    <Text name="msg" text="消息" userdata="zh" padding="8,8,8,8" align="center"/>
    <Control name="spacer" visible="false"/>
  </VerticalLayout>
</Window>)";

TEST_F(DialogBuilderTest, BuildsTheTreeWithNamesClassesAndAttributes) {
    Write(L"sub\\ok.xml", kSkin);
    CDialogBuilder builder;
    // The arguments are the file name relative to the resource path, two null arguments (the
    // second being the callback), and the manager that takes the window settings.
    CControlUI* root = builder.Create(L"sub/ok.xml", nullptr, nullptr, &pm_);
    ASSERT_NE(root, nullptr);
    // The `FindControl` lookups below are made on `pm_`, so the built tree is handed to it here.
    pm_.AttachDialog(root);

    auto* layout = dynamic_cast<CVerticalLayoutUI*>(root);
    ASSERT_NE(layout, nullptr);
    EXPECT_STREQ(root->GetName(), L"root");
    EXPECT_EQ(root->GetBkColor(), 0xFFFFFFFFu);
    EXPECT_EQ(layout->GetInset().left, 1);
    EXPECT_EQ(layout->GetInset().bottom, 4);
    // Only caption, msg and spacer are direct children of the root; title and close hang under
    // caption.
    ASSERT_EQ(layout->GetCount(), 3);

    struct Expect {
        const wchar_t* name;
        const wchar_t* cls;
        CControlUI* parent;
    };
    // Caption is looked up first because it is the expected parent of title and close in the
    // table.
    CControlUI* caption = pm_.FindControl(L"caption");
    const Expect expects[] = {{L"caption", L"HorizontalLayout", root},
                              {L"title", L"Label", caption},
                              {L"close", L"Button", caption},
                              {L"msg", L"Text", root},
                              {L"spacer", L"Control", root}};
    // Each failure message carries the entry's name converted to UTF-8, so a failing row can be
    // told apart from the others.
    for (const Expect& e : expects) {
        CControlUI* control = pm_.FindControl(e.name);
        ASSERT_NE(control, nullptr) << sm::ToUtf8(std::wstring(e.name));
        EXPECT_STREQ(control->GetClass(), e.cls);
        EXPECT_EQ(control->GetParent(), e.parent) << sm::ToUtf8(std::wstring(e.name));
        EXPECT_EQ(control->GetManager(), &pm_);
    }
    EXPECT_EQ(caption->GetFixedHeight(), 36);
    auto* title = dynamic_cast<CLabelUI*>(pm_.FindControl(L"title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), L"森湄翻译");
    EXPECT_EQ(title->GetFont(), 0);
    EXPECT_EQ(title->GetTextColor(), 0xFF1F2329u);
    EXPECT_EQ(title->GetTextPadding().left, 16);
    auto* close = dynamic_cast<CButtonUI*>(pm_.FindControl(L"close"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetFixedWidth(), 36);
    // The close button sets neither height nor textcolor itself. The value 30 and the colour can
    // only come from the Default element for Button, and the unknown frobnicate attribute did not
    // stop them from applying.
    EXPECT_EQ(close->GetFixedHeight(), 30) << "from the class default";
    EXPECT_EQ(close->GetTextColor(), 0xFF646A73u) << "from the class default";
    EXPECT_EQ(close->GetText(), L"×");
    CControlUI* msg = pm_.FindControl(L"msg");
    EXPECT_EQ(msg->GetUserData(), L"zh");
    EXPECT_EQ(msg->GetPadding().right, 8);
    // The text style is a flag set; align="center" must set the `DT_CENTER` bit, whatever other
    // bits are present.
    EXPECT_NE(dynamic_cast<CLabelUI*>(msg)->GetTextStyle() & DT_CENTER, 0u);
    EXPECT_FALSE(pm_.FindControl(L"spacer")->IsVisible());
    EXPECT_EQ(pm_.FindControl(L"nothing"), nullptr);

    // Window attributes and fonts.
    EXPECT_EQ(pm_.GetInitSize().cx, 360);
    EXPECT_EQ(pm_.GetInitSize().cy, 180);
    // caption="0,0,0,36" gives a caption rectangle whose bottom is 36, matching the height of the
    // caption layout.
    EXPECT_EQ(pm_.GetCaptionRect().bottom, 36);
    // The four sizebox numbers 4,5,6,7 land in left, top, right and bottom, in that order.
    EXPECT_EQ(pm_.GetSizeBox().left, 4);
    EXPECT_EQ(pm_.GetSizeBox().top, 5);
    EXPECT_EQ(pm_.GetSizeBox().right, 6);
    EXPECT_EQ(pm_.GetSizeBox().bottom, 7);
    EXPECT_EQ(pm_.GetMinInfo().cx, 200);
    // Font id 0 is 14 and bold. Id 1 is 12 and carries default="true", which is why the default
    // font also reports 12.
    ASSERT_NE(pm_.GetFontInfo(0), nullptr);
    EXPECT_EQ(pm_.GetFontInfo(0)->iSize, 14);
    EXPECT_TRUE(pm_.GetFontInfo(0)->bBold);
    EXPECT_EQ(pm_.GetFontInfo(1)->iSize, 12);
    EXPECT_EQ(pm_.GetDefaultFontInfo()->iSize, 12);
    EXPECT_NE(pm_.GetFont(0), pm_.GetFont(1));
    // An unknown font id gives the default font.
    EXPECT_EQ(pm_.GetFont(77), pm_.GetDefaultFontInfo()->hFont);
}

// Unknown attributes (wobble and colour) are dropped silently: the known text and textcolor still
// apply, and unlike an unknown control, nothing at all is logged.
TEST_F(DialogBuilderTest, UnknownAttributesAreIgnored) {
    Write(L"attr.xml", R"(<Label name="a" wobble="3" text="x" colour="red" textcolor="#FF102030"/>)");
    CDialogBuilder builder;
    // The root is never attached to `pm_` here, so the `unique_ptr` is what deletes it at the end
    // of the test.
    std::unique_ptr<CControlUI> root(builder.Create(L"attr.xml", nullptr, nullptr, &pm_));
    ASSERT_NE(root, nullptr);
    auto* label = dynamic_cast<CLabelUI*>(root.get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), L"x");
    EXPECT_EQ(label->GetTextColor(), 0xFF102030u);
    EXPECT_EQ(log_.Lines().size(), 0u);
}

// A file that does not exist gives a null root. The log line must mention both "skin file" and a
// part of the path asked for.
TEST_F(DialogBuilderTest, MissingFileGivesNullAndALogLine) {
    CDialogBuilder builder;
    EXPECT_EQ(builder.Create(L"absent/skin.xml", nullptr, nullptr, &pm_), nullptr);
    EXPECT_TRUE(Logged("skin file")) << "no log line";
    EXPECT_TRUE(Logged("absent"));
}

// The four texts are plain words, an element left unclosed, an empty file, and a declaration with
// no element. Each must give null and the same message.
TEST_F(DialogBuilderTest, FilesThatAreNotXmlGiveNullAndALogLine) {
    const char* texts[] = {"this is not xml at all", "<Window><Label name=\"a\"></Window>", "",
                           "<?xml version=\"1.0\"?>"};
    for (const char* text : texts) {
        // Clearing the log for each text means a line left by the previous text cannot make this
        // one pass.
        log_.Clear();
        Write(L"bad.xml", text);
        CDialogBuilder builder;
        EXPECT_EQ(builder.Create(L"bad.xml", nullptr, nullptr, &pm_), nullptr) << text;
        EXPECT_TRUE(Logged("is not well-formed XML")) << text;
    }
}

// An unknown element is skipped together with everything inside it, so "inside" is never built.
// Its siblings before and after remain, leaving the root with two children.
TEST_F(DialogBuilderTest, UnknownControlIsSkippedWithALogLine) {
    Write(L"unknown.xml", R"(<Window><VerticalLayout name="root">
        <Label name="before"/>
        <Gizmo name="odd"><Label name="inside"/></Gizmo>
        <Label name="after"/>
      </VerticalLayout></Window>)");
    CDialogBuilder builder;
    CControlUI* root = builder.Create(L"unknown.xml", nullptr, nullptr, &pm_);
    ASSERT_NE(root, nullptr);
    pm_.AttachDialog(root);
    EXPECT_NE(pm_.FindControl(L"before"), nullptr);
    EXPECT_NE(pm_.FindControl(L"after"), nullptr);
    EXPECT_EQ(pm_.FindControl(L"odd"), nullptr);
    EXPECT_EQ(pm_.FindControl(L"inside"), nullptr);
    EXPECT_EQ(dynamic_cast<CContainerUI*>(root)->GetCount(), 2);
    EXPECT_TRUE(Logged("unknown control <Gizmo> skipped"));
}

// When the only control is unknown, skipping it leaves nothing to return. Two lines are logged:
// one for the skipped element and one for the empty result.
TEST_F(DialogBuilderTest, AnUnknownRootControlGivesNull) {
    Write(L"odd.xml", R"(<Window><Gizmo/></Window>)");
    CDialogBuilder builder;
    EXPECT_EQ(builder.Create(L"odd.xml", nullptr, nullptr, &pm_), nullptr);
    EXPECT_TRUE(Logged("unknown control <Gizmo> skipped"));
    EXPECT_TRUE(Logged("holds no control"));
}

// A callback makes controls the library does not know.
class GizmoCallback : public IDialogBuilderCallback {
  public:
    // Only "Gizmo" gets a control from here; every other class gets nullptr. The `VerticalLayout`
    // root below still builds, so a null answer does not stop the builder.
    CControlUI* CreateControl(LPCWSTR pstrClass) override {
        return wcscmp(pstrClass, L"Gizmo") == 0 ? new CLabelUI() : nullptr;
    }
};

// The label made by the callback still receives the skin's attributes, so its name and text are
// set as for a built-in control.
TEST_F(DialogBuilderTest, CallbackBuildsCustomControls) {
    Write(L"custom.xml", R"(<VerticalLayout><Gizmo name="g" text="made"/></VerticalLayout>)");
    GizmoCallback callback;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(L"custom.xml", nullptr, &callback, &pm_);
    ASSERT_NE(root, nullptr);
    pm_.AttachDialog(root);
    ASSERT_NE(pm_.FindControl(L"g"), nullptr);
    EXPECT_EQ(pm_.FindControl(L"g")->GetText(), L"made");
}

// The xmlfile path is resolved like any other skin. The file's root becomes the child layout's
// only item and shares the outer manager. A missing file leaves its ChildLayout empty and logged,
// and does not fail the outer build.
TEST_F(DialogBuilderTest, ChildLayoutBuildsItsOwnFile) {
    Write(L"sub\\part.xml", R"(<HorizontalLayout name="part"><Button name="inner" text="in"/></HorizontalLayout>)");
    Write(L"outer.xml", R"(<Window size="100,50"><VerticalLayout>
        <ChildLayout name="child" xmlfile="sub/part.xml"/>
        <ChildLayout name="broken" xmlfile="sub/none.xml"/>
      </VerticalLayout></Window>)");
    CDialogBuilder builder;
    CControlUI* root = builder.Create(L"outer.xml", nullptr, nullptr, &pm_);
    ASSERT_NE(root, nullptr);
    pm_.AttachDialog(root);
    auto* child = dynamic_cast<CChildLayoutUI*>(pm_.FindControl(L"child"));
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->GetCount(), 1);
    EXPECT_STREQ(child->GetItemAt(0)->GetName(), L"part");
    CControlUI* inner = pm_.FindControl(L"inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetManager(), &pm_);
    auto* broken = dynamic_cast<CChildLayoutUI*>(pm_.FindControl(L"broken"));
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetCount(), 0);
    EXPECT_TRUE(Logged("none.xml"));
}

TEST_F(DialogBuilderTest, AttributesSetFromCodeActAsInTheSkin) {
    // Label and Control sit side by side in a horizontal layout with no child padding, so the
    // label's width decides where the second control starts.
    Write(L"code.xml", R"(<HorizontalLayout><Label name="l"/><Control name="rest"/></HorizontalLayout>)");
    CDialogBuilder builder;
    CControlUI* root = builder.Create(L"code.xml", nullptr, nullptr, &pm_);
    ASSERT_NE(root, nullptr);
    pm_.AttachDialog(root);
    auto* label = dynamic_cast<CLabelUI*>(pm_.FindControl(L"l"));
    // Setting attributes after the build must act as if they had been written in the skin. The
    // unknown "no-such" attribute is ignored.
    label->SetAttribute(L"width", L"40");
    label->SetAttribute(L"align", L"center");
    label->SetAttribute(L"valign", L"top");
    label->SetAttribute(L"textcolor", L"#FFFFFFFF");
    label->SetAttribute(L"no-such", L"x");
    // Laying the root out over 0..100 gives the label its fixed 40 pixels, so its right edge and
    // the left edge of "rest" are both 40.
    root->SetPos(RECT{0, 0, 100, 20});
    EXPECT_EQ(label->GetPos().right, 40);
    EXPECT_EQ(pm_.FindControl(L"rest")->GetPos().left, 40);
    EXPECT_NE(label->GetTextStyle() & DT_CENTER, 0u);
    // valign="top" must leave the `DT_VCENTER` bit clear.
    EXPECT_EQ(label->GetTextStyle() & DT_VCENTER, 0u);
    EXPECT_EQ(label->GetTextColor(), 0xFFFFFFFFu);
}

}  // namespace
