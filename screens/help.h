// The three help pages that F10 shows from the title screen and during play.
#pragma once

// Leaves a fresh, blanked graphics screen with the board sprite set loaded;
// the caller draws its own screen next.
void show_help();
