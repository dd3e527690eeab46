// Control identifiers of the settings dialog (window class
// "TDistributeConfigForm"), fixed so that tools and tests can find each
// control with GetDlgCtrlID. Controls of a page are children of that page;
// the pages are children of the tab control.
#pragma once

namespace config_ids {

// Custom window classes of the dialog's own controls.
inline constexpr const char kFormClass[] = "TDistributeConfigForm";
inline constexpr const char kLabelClass[] = "FlashSaverLabel";   // transparent label
inline constexpr const char kImageClass[] = "FlashSaverImage";   // banner picture box
inline constexpr const char kPageClass[] = "FlashSaverPage";     // one tab page

// On the form.
inline constexpr int kBannerImage = 1001;   // BannerImage
inline constexpr int kTitleLabel = 1002;    // title_label
inline constexpr int kAuthorLabel = 1003;   // AuthorLabel
inline constexpr int kWebsiteLabel = 1004;  // WebsiteLabel
inline constexpr int kPageControl = 1005;   // PageControl1 (tab control)
inline constexpr int kPoweredByLabel = 1006;   // TextVantomi "- Powered by"
inline constexpr int kBuilderSiteLabel = 1007; // TextWebsite
inline constexpr int kOkButton = 1;            // BtnOK ("&OK", default button)
inline constexpr int kCancelButton = 1009;     // Button1 ("&Cancel"; Esc is not bound)

// The pages, children of the tab control, in page order.
inline constexpr int kOptionsPage = 1100;  // TabSheet1 "Options"
inline constexpr int kExitPage = 1101;     // TabSheet4 "Exit Conditions"
inline constexpr int kReadmePage = 1102;   // TabSheet2 "Readme"

// Page "Options".
inline constexpr int kSequenceGroup = 1110;  // FlatGroupBox9 "Play Sequence"
inline constexpr int kInOrderRadio = 1111;   // FlashNormalizeRadio
inline constexpr int kShuffleRadio = 1112;   // FlashShuffleRadio
inline constexpr int kIntelliRadio = 1113;   // IntelliRadio
inline constexpr int kFlashGroup = 1114;     // FlatGroupBox10 "Flash Options"
inline constexpr int kSizeLabel = 1115;      // Label17
inline constexpr int kQualityLabel = 1116;   // Label15
inline constexpr int kColorLabel = 1117;     // Label30
inline constexpr int kSizeCombo = 1118;      // FlashSizeCb
inline constexpr int kQualityCombo = 1119;   // FlashQualityCb
inline constexpr int kColorCombo = 1120;     // FlashColorCb (owner-drawn)
inline constexpr int kDownloadLabel = 1121;  // flashlabel
inline constexpr int kDownloadEdit = 1122;   // FlashDownloadTimeSpin: the number
inline constexpr int kDownloadUpDown = 1123; // FlashDownloadTimeSpin: its arrows
inline constexpr int kMuteCheck = 1124;      // FlashMuteCheck

// Page "Exit Conditions".
inline constexpr int kExitGroup = 1130;         // FlatGroupBox6
inline constexpr int kMouseMoveCheck = 1131;    // MouseMoveCheck
inline constexpr int kMousePressCheck = 1132;   // MousePressCheck
inline constexpr int kKeyboardCheck = 1133;     // KeyboardCheck
inline constexpr int kShowCursorCheck = 1134;   // ShowCursorCheck
inline constexpr int kEscKeyCheck = 1135;       // EscKeyCheck

// Page "Readme".
inline constexpr int kReadmeMemo = 1140;  // memo1 (rich edit, plain text)

}  // namespace config_ids
