// Control identifiers of the preview forms, shared with the black-box tests.
#pragma once

enum PreviewControlId {
  kPreviewLabel1 = 101,  // the saver's name (text preview); hidden name (image preview)
  kPreviewLabel2 = 102,  // "- Powered by" line
  kPreviewImage1 = 103,  // the still picture
};
