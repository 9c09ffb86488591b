/*
 * Overwrites the shared coded-text and border state with default-built objects.
 */
#include "screens/screens_reset.h"

#include "screens/coded_text.h"
#include "screens/tile_border.h"

void reset_screens_state() {
  coded_text = CodedTextState{};
  tile_border = TileBorder{};
}
