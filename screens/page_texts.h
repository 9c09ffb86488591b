// The texts of the information screens. Plain texts end each line with a
// line feed; coded texts also carry colour and hide codes (coded_text.h).
#pragma once

// Help pages and the title screen's introduction.
extern const char RULES_PAGE[];
extern const char PLAYING_PAGE[];
extern const char COMMAND_SUMMARY_HEADING[];
extern const char COMMAND_SUMMARY[];
extern const char INTRODUCTION_TEXT[];
inline constexpr const char* HELP_HEADLINE = " + ZORBELMANTIKO + ";

// The start and end notice (at most 22 rows, leaving rows 23 to 25 free) and
// the display choice shown under it at the start.
extern const char NOTICE_TEXT[];
extern const char DISPLAY_CHOICE_PROMPT[];

// Closing pages: two advertising pages and the offer page (coded, each
// fitting 25 rows on CGA and EGA with its hidden passages and 30 on VGA, the
// last row left for the prompt), the offer's prompt, and the free-typing
// page's text (typing starts on row 10).
extern const char* const ADVERT_PAGES[2];
extern const char OFFER_PAGE[];
extern const char OFFER_PROMPT[];
extern const char FREE_TYPING_TEXT[];
