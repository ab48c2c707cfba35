// A fresh folder under /tmp for one test's files, removed with everything
// in it at the end.
#pragma once

#include <string>

struct TempFolder {
  std::string path;  // empty until made

  TempFolder() = default;
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() { Remove(); }

  // Makes /tmp/<name>-XXXXXX (mode 0700); false when it could not.
  bool Make(const std::string& name = "korvella-test");
  // Removes it and what it holds, without following links; true when it is
  // gone (or was never made).
  bool Remove();
};
