// The program's own notice, the advertising and offer pages and the
// free-typing page.
#include "screens/page_texts.h"

// Code pairs of the coded pages: colours by their low four bits, and HIDE,
// which starts and ends a passage shown only on the 30-row VGA screen.
#define WHITE "\x80" "o"
// The letter n is 0x6E, whose low four bits give colour 14; in the same way o gives 15 and j,
// 0x6A, gives 10.
#define YELLOW "\x80" "n"
#define GREEN "\x80" "j"
// The 7 is itself a hexadecimal digit, so it must stay in a literal of its own: joined to the
// escape before it, it would be read as part of one number too large for a char.
#define GREY "\x80" "7"
// The marks work in pairs. A line feed between two of them is a blank row on the 30-row screen and
// nothing on 25 rows; with the closing mark left out, the text after it would stay hidden there up
// to the next mark.
#define HIDE "\x80" "+"

// Printed from row 1, the 21 line feeds leave the cursor on row 22, so one more row fits before
// row 23, where show_start_page puts the display choice. The extern declaration in page_texts.h is
// what makes this const array visible to other files.
const char NOTICE_TEXT[] =
    "\n"
    "                           Z O R B E L M A N T I K O\n"
    "                 Italian draughts on boards of 4 to 10 squares\n"
    "\n"
    "  Zorbelmantiko is a draughts game for one player against the computer, for\n"
    "  two players at one keyboard, or to watch while the computer plays itself.\n"
    "  The board can be 4 to 10 squares wide and high, played on either colour of\n"
    "  squares, with any number of men, as a NORMAL game, as KAMIKAZI (the side\n"
    "  left without a move wins) or as KING RACE (the first side with a king wins).\n"
    "\n"
    "  To play, choose the variant on the title screen with F1 to F6 and + or -,\n"
    "  then hit SPACE. Move the cursor with the keys around 5 on the numeric\n"
    "  keypad, hit RETURN on your piece and then a direction key (1, 3, 7 or 9),\n"
    "  or click the piece and its destination with the left mouse button.\n"
    "  F10 shows the rules and every command. ESC leaves a game; ESC on the\n"
    "  title screen ends the program.\n"
    "\n"
    "  Zorbelmantiko is free software under the MIT licence (see the file LICENSE).\n"
    "  Its PC character set is generated at build time from the VGA console fonts\n"
    "  of Debian's console-setup package.\n"
    "\n";

// Starts on row 23; the two line feeds skip row 24 and put the second sentence on row 25, the
// last, so no line feed follows it. The keys named here must agree with DISPLAY_KEYS in
// start_page.cpp: c is folded to C and gives choice 0, SPACE gives 3.
const char DISPLAY_CHOICE_PROMPT[] =
    "  (You can now hit SPACE for default VGA, or select CGA,EGA,VGA modes)\n\n"
    "     Hit SPACE or LEFT MOUSE BUTTON to continue.. (or type c,e,v)";

namespace {

// Of the 28 rows 4 are hidden, so 24 show on a 25-row screen and the last row stays free for the
// prompt; another row here has to go between HIDE marks. The order of capture rules agrees with
// the values in capture_precedence_test.cpp: 80 beats 40 for more pieces, 60 beats 40 for a king's
// capture, 102 beats 100 for taking a king and 103 beats 102 for taking it first.
const char ABOUT_PAGE[] =
    HIDE "\n" HIDE
    WHITE "               Z O R B E L M A N T I K O   -   M A N Y   G A M E S\n"
    "\n"
    YELLOW "  One program, hundreds of draughts games.\n"
    GREEN "    Every board from 4 by 4 to 10 by 10 squares, square or oblong, played on\n"
    "    the dark or on the light squares, with as many men a side as you like, up\n"
    "    to a quarter of the squares. And three kinds of game:\n"
    HIDE "\n" HIDE
    WHITE "      NORMAL     " GREEN "- take every enemy piece, or leave the enemy without a move.\n"
    WHITE "      KAMIKAZI   " GREEN "- the other way round: the side left without a move wins.\n"
    WHITE "      KING RACE  " GREEN "- the first side to crown a king wins the game.\n"
    "\n"
    YELLOW "  Italian rules throughout.\n"
    GREEN "    Men move and capture forward only, and a man may not capture a king.\n"
    "    Capturing is compulsory: of several captures take the one with the most\n"
    "    pieces, then the one made by a king, then the one with the most kings,\n"
    "    then the one that takes a king first.\n"
    "\n"
    YELLOW "  Three ways to play.\n"
    GREEN "    Against the computer, two people at one keyboard (F5), or sit back and\n"
    "    watch the computer play both sides (F3). Set up a position of your own\n"
    "    in two-player mode, and hand the move to the other colour with x.\n"
    "\n"
    YELLOW "  Keyboard or mouse.\n"
    GREEN "    The numeric keypad moves the cursor and picks directions. The left mouse\n"
    "    button picks pieces and squares; hold the right one for the menu.\n"
    HIDE "\n" GREY "    Zorbelmantiko is free software under the MIT licence.\n" HIDE;

// Takes 26 rows on VGA and 22 elsewhere. Each hidden line feed between sections stands beside a
// plain one, so sections are two blank rows apart on 30 rows and one apart on 25.
const char OPPONENT_PAGE[] =
    HIDE "\n" HIDE
    WHITE "           Z O R B E L M A N T I K O   -   T H E   O P P O N E N T\n"
    "\n"
    YELLOW "  A computer that thinks ahead.\n"
    GREEN "    It searches the game tree with alpha-beta pruning, follows captures to\n"
    "    their end, remembers killer moves and its best lines, and deepens its\n"
    "    search step by step until its time for the move is used up. On the\n"
    "    standard 8 by 8 board it opens from a small book of its own.\n"
    HIDE "\n" HIDE
    "\n"
    YELLOW "  You set the pace.\n"
    GREEN "    + and - change the average time it thinks per move, from 1 to 10\n"
    "    seconds; 0 is the EASY mode. While it thinks, the side panel shows the\n"
    "    seconds, the positions weighed, its best move so far and how deep it\n"
    "    looked. CTRL-B shows the whole line it expects; ESC stops its thinking.\n"
    HIDE "\n" HIDE
    "\n"
    YELLOW "  Play it your way.\n"
    GREEN "    Turn the board round with F6, switch the sound with F7, hide the cursor\n"
    "    with F9, and pick the colours for a mono VGA screen with m. Hit u to take\n"
    "    back a step; twice takes you back to your last move.\n"
    HIDE "\n" HIDE
    "\n"
    YELLOW "  Stuck?\n"
    GREEN "    F1 marks every piece that can move. On VGA, hit . to see the numbers of\n"
    "    the squares that the moves are written in.\n";

} // namespace

// Other files reach the two pages only through this array, because the pages have internal
// linkage. Its size is also fixed in page_texts.h, so a further page means changing both places.
const char* const ADVERT_PAGES[2] = {ABOUT_PAGE, OPPONENT_PAGE};

// Takes 27 rows on VGA and 23 elsewhere. The pound sign, 9C in the PC character set, is cut off
// from the 0 after it because 0 is a hexadecimal digit and would be read into the escape.
const char OFFER_PAGE[] =
    HIDE "\n" HIDE
    WHITE "             Z O R B E L M A N T I K O   I S   Y O U R S   T O   K E E P\n"
    "\n"
    YELLOW "  Free to keep, free to share, free to change.\n"
    GREEN "    Zorbelmantiko costs \x9C" "0, and always will. It is free software under the\n"
    "    MIT licence: you may use it, copy it, change it, pass it on and even sell\n"
    "    it, as long as its copyright and permission notice goes with every copy.\n"
    "    It comes with no warranty of any kind.\n"
    HIDE "\n" HIDE
    "\n"
    YELLOW "  The whole program is open to read.\n"
    GREEN "    It is written in C++ for today's Linux, and it runs on a small PC of its\n"
    "    own - video modes, timer, speaker, keyboard and mouse - emulated inside\n"
    "    the program, so that it looks, sounds and plays the way it would on an\n"
    "    old PC. The rules, the engine, the screens and the little PC are each a\n"
    "    folder of their own in the source, with tests beside them.\n"
    HIDE "\n" HIDE
    "\n"
    YELLOW "  The letters on these screens.\n"
    GREEN "    The PC character set is generated when the program is built, from the\n"
    "    VGA console fonts of Debian's console-setup package; the source keeps no\n"
    "    font data of its own.\n"
    HIDE "\n" HIDE
    "\n"
    YELLOW "  Ideas welcome.\n"
    GREEN "    A new board shape, a sharper engine, a kinder easy mode? Make the change,\n"
    "    test it, and pass it on under the same licence.\n";

// One row of 78 characters without a line feed, since it is meant for the bottom row that the
// offer page leaves free.
const char OFFER_PROMPT[] =
    "  Hit SPACE or click the LEFT MOUSE BUTTON for a page of your own, ESC to end.";

// Nine line feeds from row 1 bring the cursor to row 10, where typing starts; adding or removing a
// line moves the end of the text away from that row.
const char FREE_TYPING_TEXT[] =
    "\n"
    "                     Z O R B E L M A N T I K O   N O T E P A D\n"
    "\n"
    "  This page is yours: type whatever you like - a note, a position to try, the\n"
    "  moves of a game worth keeping. RETURN starts a new line, BACKSPACE rubs out,\n"
    "  and the arrow keys move the cursor around the screen.\n"
    "\n"
    "  Hit ESC or a mouse button when you are done, or ! to see these pages again.\n"
    "\n";

#undef WHITE
#undef YELLOW
#undef GREEN
#undef GREY
#undef HIDE
