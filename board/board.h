// The board and the rules of every variant, in one include.
#pragma once

#include "board/board_display.h"
#include "board/capture_precedence.h"
#include "board/game_record.h"
#include "board/game_session.h"
#include "board/geometry.h"
#include "board/move_generator.h"
#include "board/move_counting.h"
#include "board/move_list.h"
#include "board/moves.h"
#include "board/opening_book.h"
#include "board/piece_sets.h"
#include "board/position.h"
#include "board/random.h"
#include "board/setup.h"
#include "board/step.h"
#include "board/variant.h"
