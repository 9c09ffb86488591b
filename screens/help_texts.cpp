// The help pages and the title screen's introduction, word for word.
#include "screens/page_texts.h"

// Supplies fixed screen texts as constant character arrays; nothing runs here. Adjacent literals
// join into one string per array, so the indentation and the closing line feed belong inside each
// literal: dropping one \n would run two screen lines together. page_texts.h has to stay included,
// because a const array at namespace scope is visible only in its own file unless an extern
// declaration comes first. The rules page describes the normal game; under KAMIKAZI a side without
// a legal move wins instead of losing.
const char RULES_PAGE[] =
    "        DRAUGHTS is traditionally played on the BLACK squares of an 8 by 8\n"
    "      chess board - you can re-size the board, but for clarity let us\n"
    "      discuss the 8 by 8 game. The squares are numbered from 1 to 32 (hit\n"
    "      . to view), with black men on squares 1-12 and white on squares\n"
    "      21-32. Men move diagonally forward onto empty squares, or jump over\n"
    "      and capture an opponent if there's a clear space behind it. One VERY\n"
    "      important rule - IF YOU CAN JUMP, YOU MUST! If, after jumping, the\n"
    "      same piece can jump again, IT MUST! One exception to this rule - when\n"
    "      a man reaches the KING-ROW (the 8th), and is made into a KING, it\n"
    "      may NOT make any futher jumps - until the next move! When a man\n"
    "      becomes a KING, it can move in all 4 diagonal directions. When one\n"
    "      side has no legal moves left, that side loses the game!\n"
    "        In ITALIAN DRAUGHTS there are some extra restrictions - first, a\n"
    "      man is not allowed to capture a king. When you have a choice of\n"
    "      jumps, you MUST take the route that captures the MAXIMUM number of\n"
    "      pieces. You MUST capture kings in preference to men, and you must\n"
    "      capture with kings in preference to men - see ZORB.DOC for more.\n";

// The direction keys lie on the keypad as the diagonals lie on the board: with 7 as up-left, 9 is
// up-right, 1 down-left and 3 down-right.
const char PLAYING_PAGE[] =
    "        When playing, move your cursor by using the numbers around the\n"
    "      '5' on the numeric keypad and hit RETURN to select piece. If that\n"
    "      piece can move in more than one direction, you will then need to\n"
    "      select a direction key (1,3,7,9) - ie. 7 moves up-left. If you have\n"
    "      a MOUSE you can simply click the left button on source and\n"
    "      destination squares. To abort the computers thinking, hit the ESC\n"
    "      key ONCE - you may have to wait a bit before the cursor appears.\n"
    "        Mouse users can also access pull-down menus by using the RIGHT\n"
    "      button, and then selecting the desired function.\n";

// The second line feed leaves an empty row, so a text printed straight after this one starts two
// rows below the heading.
const char COMMAND_SUMMARY_HEADING[] =
    "                    +     C O M M A N D   S U M M A R Y     +\n\n";

// Several of these keys mean something else in INTRODUCTION_TEXT: F2 passes your go to the program
// here but selects a game type there, and - and + set the response time here but the men per side
// there. Keep the two lists apart when a key changes.
const char COMMAND_SUMMARY[] =
    "       ESC - Abort back to main menu.\n"
    "       -,+ - Alter average response time in seconds. (Zero for EASYMODE)\n"
    "       F1  - Show moves, ie. all of your movable pieces.\n"
    "       F2  - Make me take your go.  F3 - Auto-play. (ESC to end)\n"
    "       F5  - Toggle TWO-PLAYER/SET-UP mode, Enter moves without comp reply.\n"
    "       F6  - Invert board top/bottom.  m - Toggle alt colours for MONO VGA.\n"
    "       F7  - Toggle SOUND off and on.  F9 - Hide/show flashing cursor.\n"
    "       .   - Show board numbers.       CTRL-B - Toggle Best line display.\n"
    "        u  - Undo a move - do this TWICE to get back to your last move.\n";

// The Kamikazi and King-Race options named here are the game types KAMIKAZI and KING_RACE.
const char INTRODUCTION_TEXT[] =
    "         ZORBELMANTIKO is a strong DRAUGHTS playing program, with many new\n"
    "       twists to the well known theme! There are HUNDREDS of variations\n"
    "       to choose from -  Hit F1 now for corner-shapes, or try hitting\n"
    "       F3/F4/F5/F6 to change board width/heights, or hit +/- for more\n"
    "       or less men per side. Also try F2 to select Kamikazi (suicide)\n"
    "       or King-Race (First to get a king wins) options.\n"
    "         For more HELP and rules, HIT THE F10 KEY NOW or during play.\n"
    "       When playing, move cursor with the numbers around '5' on the\n"
    "       keypad and hit RETURN to select your piece, and then select a\n"
    "       direction. You may also use your MOUSE!\n";

