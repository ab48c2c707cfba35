// Control ids of the configuration dialog.
#pragma once

enum DialogControl {
  IDC_HIGH = 1002,
  IDC_MID = 1003,
  IDC_LOW = 1004,
  IDC_OK = 1005,
  IDC_CANCEL = 1006,
  IDC_MAXIMUM = 1019,
  IDC_LANDSCAPE = 1030,
  IDC_DEFAULT = 1032,
  IDC_HALF_SIZE = 1040,
  IDC_GAMMA = 1042,
};
