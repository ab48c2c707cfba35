// The dialog description of resources/*.dlg, parsed into plain records.
// The format is documented at the top of resources/2003.dlg.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class ControlKind { Radio, Check, Push, Group, Label, Picture, Trackbar };

struct DialogRect {
  int x, y, width, height;  // dialog units
};

struct ControlTemplate {
  ControlKind kind;
  int id;  // -1 when the control has none
  DialogRect rect;
  std::string text;        // the bitmap id for a picture
  std::string radioGroup;  // group=NAME, empty when not given
  bool ticksTop = false;   // ticks=top
};

struct DialogTemplate {
  int width = 0, height = 0;  // dialog units
  std::string caption;
  std::vector<std::string> style;
  int fontPoints = 0;
  std::string fontFace;
  std::vector<ControlTemplate> controls;  // creation order
};

// False on the first malformed line; error then names the line and the fault.
bool ParseDialogTemplate(const char* text, std::size_t size, DialogTemplate* out, std::string* error);

const char* ControlKindName(ControlKind kind);
