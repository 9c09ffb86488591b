// The pages shown when the user leaves the program, also reached during play
// with "*": two advertising pages, the offer page and the free-typing page.
#pragma once

#include <cstdint>

// Two pages, each left with SPACE or a left click.
void show_advert_pages();
// 1 when left with ESC, 0 with SPACE or a left click.
int16_t show_offer_page();
// Text mode; 1 when left with "!" (show the pages again), 0 with ESC or a
// click of any mouse button.
int16_t free_typing_page();

// Advertising pages, offer page and free-typing page, again as long as the
// free-typing page asks for it. With stop_on_escape 1 (leaving the program)
// ESC on the offer page ends the sequence; with 0 (the "*" pages during a
// game) the free-typing page follows whichever way the offer page was left.
void show_closing_pages(int16_t stop_on_escape);
