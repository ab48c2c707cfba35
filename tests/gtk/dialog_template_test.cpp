#include "platform/gtk/dialog_template.h"

#include <gtest/gtest.h>

#include <cstring>

#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "saver/dialog.h"

namespace {

// One row of the table. An id of -1 stands for a control without an id of its own, such as a group
// box or a label.
struct Expected {
  int id;
  ControlKind kind;
  const char* text;
  DialogRect rect;
};

// The dialog as it must reach the user: every control, in creation order.
const Expected kControls[] = {
    {IDC_HIGH, ControlKind::Radio, "HIGH", {136, 35, 31, 10}},
    {-1, ControlKind::Group, "Detail", {121, 5, 89, 80}},
    {IDC_MID, ControlKind::Radio, "MID", {136, 49, 27, 10}},
    {IDC_LOW, ControlKind::Radio, "LOW", {136, 63, 29, 10}},
    {IDC_OK, ControlKind::Push, "OK", {130, 147, 85, 17}},
    {IDC_CANCEL, ControlKind::Push, "Cancel", {81, 147, 40, 17}},
    {-1, ControlKind::Group, "Screen Mode", {121, 91, 89, 48}},
    {IDC_MAXIMUM, ControlKind::Radio, "MAXIMUM", {136, 21, 46, 10}},
    {IDC_DEFAULT, ControlKind::Push, "Default", {34, 147, 40, 17}},
    {IDC_HALF_SIZE, ControlKind::Check, "Half size", {130, 110, 42, 10}},
    {-1, ControlKind::Group, "Visual setting", {9, 72, 103, 72}},
    {IDC_GAMMA, ControlKind::Trackbar, "", {15, 118, 85, 20}},
    {-1, ControlKind::Label, "Gamma", {19, 109, 23, 8}},
    {IDC_LANDSCAPE, ControlKind::Check, "Display Landscape", {19, 88, 71, 10}},
    {-1, ControlKind::Picture, "121", {3, 3, 146, 85}},
};

TEST(DialogTemplate, TheEmbeddedDialogIsTheConfigurationDialog) {
  const ResourceData* data = FindResourceData(IDD_CONFIG, ResourceKind::Dialog);
  ASSERT_NE(data, nullptr);
  DialogTemplate dialog;
  std::string error;
  ASSERT_TRUE(ParseDialogTemplate(reinterpret_cast<const char*>(data->data), data->size, &dialog, &error)) << error;
  EXPECT_EQ(dialog.caption, "KORVELLA v1.62 (OPENGL)");
  EXPECT_EQ(dialog.width, 223);
  EXPECT_EQ(dialog.height, 171);
  // This has to stop the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(dialog.controls.size(), std::size(kControls));
  for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
    const ControlTemplate& c = dialog.controls[i];
    const Expected& e = kControls[i];
    SCOPED_TRACE(e.text);
    EXPECT_EQ(c.id, e.id);
    EXPECT_EQ(c.kind, e.kind);
    EXPECT_EQ(c.text, e.text);
    EXPECT_EQ(c.rect.x, e.rect.x);
    EXPECT_EQ(c.rect.y, e.rect.y);
    EXPECT_EQ(c.rect.width, e.rect.width);
    EXPECT_EQ(c.rect.height, e.rect.height);
    // The four detail buttons are one group; the slider has its ticks on top.
    EXPECT_EQ(c.radioGroup.empty(), c.kind != ControlKind::Radio);
    // Control 0 is the HIGH button, so its group serves as the reference. The four radio buttons
    // sit at positions 0, 2, 3 and 7, with other controls between them, so being neighbours cannot
    // be what groups them.
    if (c.kind == ControlKind::Radio) {
      EXPECT_EQ(c.radioGroup, dialog.controls[0].radioGroup);
    }
    EXPECT_EQ(c.ticksTop, c.kind == ControlKind::Trackbar);
  }
}

TEST(DialogTemplate, ParsesQuotesAndComments) {
  const char text[] = "# a comment\n"
                      "\n"
                      "dialog 10 20 \"Say \\\"hi\\\" \\\\ bye\"\r\n"
                      "  push 7 1 2 3 4 \"A # not a comment\"\n";
  DialogTemplate dialog;
  std::string error;
  ASSERT_TRUE(ParseDialogTemplate(text, std::strlen(text), &dialog, &error)) << error;
  EXPECT_EQ(dialog.caption, "Say \"hi\" \\ bye");
  ASSERT_EQ(dialog.controls.size(), 1u);
  EXPECT_EQ(dialog.controls[0].text, "A # not a comment");
}

TEST(DialogTemplate, RejectsMalformedLinesByNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"push 1 0 0 1 1 \"x\"\n", "line 1: the first statement must be 'dialog'"},
      {"dialog 1 1 \"d\"\nbutton 1 0 0 1 1 \"x\"\n", "line 2: unknown statement 'button'"},
      {"dialog 1 1 \"d\"\npush 1 0 0 1 1 \"x\n", "line 2: unterminated"},
      {"dialog 1 1 \"d\"\npush 1 0 0 0 1 \"x\"\n", "line 2: X Y WIDTH HEIGHT"},
      {"dialog 1 1 \"d\"\npush x 0 0 1 1 \"x\"\n", "line 2: the id"},
      {"dialog 1 1 \"d\"\npush 1 0 0 1 1 x\n", "line 2: expected"},
      {"dialog 1 1 \"d\"\npush 1 0 0 1 1 \"x\" group=a\n", "line 2: option 'group=a'"},
      {"dialog 1 1 \"d\"\npicture - 0 0 1 1 \"title\"\n", "line 2: a picture's text"},
      {"dialog 1 1 \"d\"\npush 5 0 0 1 1 \"a\"\ncheck 5 0 0 1 1 \"b\"\n", "line 3: id 5 is used twice"},
      {"dialog 1 1 \"d\"\nstyle modal floating\n", "line 2: unknown style 'floating'"},
      {"# nothing\n", "no 'dialog'"},
  };
  for (const Case& c : cases) {
    DialogTemplate dialog;
    std::string error;
    EXPECT_FALSE(ParseDialogTemplate(c.text, std::strlen(c.text), &dialog, &error)) << c.text;
    // Position 0 means the message begins with the expected text; whatever follows it is left
    // open.
    EXPECT_EQ(error.find(c.error), 0u) << "got: " << error;
  }
}

}  // namespace
