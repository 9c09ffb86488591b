#include "engine/search.h"

#include <utility>

#include "board/board.h"
#include "engine/engine_settings.h"
#include "engine/evaluate.h"
#include "engine/iterative_deepening.h"
#include "engine/path_table.h"
#include "engine/search_state.h"

namespace {

inline int16_t win_for(Side side, int16_t p) {
  int16_t score = side == WHITE ? int16_t(WIN_SCORE - p) : int16_t(p - WIN_SCORE);
  // In the suicide game the side that runs out wins.
  if (variant.game_type == KAMIKAZI) score = int16_t(-score);
  return score;
}

inline void leave(int16_t score) { search.eval_score = score; }

// King endings against a lone piece: three or more kings (or two against a
// man) win; two kings against a king hold only a small edge.
bool king_ending(int16_t white, int16_t black) {
  const SearchState& st = search;
  const EngineSettings& es = engine_settings;
  const int16_t* count = position.piece_count;
  const Side side = position.side_to_move;
  if (white == 1 && count[BLACK_KING] >= 2 && side == BLACK) {
    if (count[BLACK_KING] >= 3 || count[WHITE_MAN] == 1) {
      leave(int16_t(evaluate() - 10000));
      return true;
    }
    if (3 * st.effort > 2 * es.iq_level) {
      leave(int16_t(evaluate() - 30));
      return true;
    }
  } else if (black == 1 && count[WHITE_KING] >= 2 && side == WHITE) {
    if (count[WHITE_KING] >= 3 || count[BLACK_MAN] == 1) {
      leave(int16_t(evaluate() + 10000));
      return true;
    }
    if (3 * st.effort > 2 * es.iq_level) {
      leave(int16_t(evaluate() + 30));
      return true;
    }
  }
  return false;
}

void save_node_frame(int16_t p) {
  PlyFrame& f = search.frame[p];
  const int16_t* count = position.piece_count;
  f.side_to_move = position.side_to_move;
  f.move_count = moves.move_count;
  f.effort = search.effort;
  f.positional_score = search.positional_score;
  f.capture_found = moves.capture_found;
  f.piece_count[0] = count[BLACK_MAN];
  f.piece_count[1] = count[BLACK_KING];
  f.piece_count[2] = count[WHITE_MAN];
  f.piece_count[3] = count[WHITE_KING];
}

void restore_node_frame(const PlyFrame& f) {
  int16_t* count = position.piece_count;
  position.side_to_move = f.side_to_move;
  search.effort = f.effort;
  search.positional_score = f.positional_score;
  moves.capture_found = f.capture_found;
  count[BLACK_MAN] = f.piece_count[0];
  count[BLACK_KING] = f.piece_count[1];
  count[WHITE_MAN] = f.piece_count[2];
  count[WHITE_KING] = f.piece_count[3];
  search.alpha = f.alpha;
  search.beta = f.beta;
}

void short_look_ahead(int16_t p) {
  SearchState& st = search;
  EngineSettings& es = engine_settings;
  const int16_t alpha = st.alpha, beta = st.beta, iq = es.iq_level;
  st.alpha = -OPEN_WINDOW;
  st.beta = OPEN_WINDOW;
  st.shallow_mode = 1;
  es.iq_level = int16_t(es.iq_level >> 1);
  st.cut_floor = p;
  st.first_move_extension = 0;
  // Leaves every move's shallow score in its move_order.
  search_moves();
  es.iq_level = iq;
  if (st.abort_state) return;
  st.alpha = alpha;
  st.beta = beta;
  st.shallow_mode = 0;
  st.cut_floor = 1;
  st.first_move_extension = 1;
  search_moves();
}

// The ply counter is shared with the capture walk: a node whose moves would
// pass the search's last ply, or whose walk could pass the walk's last
// level, is scored where it stands.
inline bool beyond_ply_limit(int16_t p) { return p >= MAX_PLY; }
inline bool walk_could_overflow(int16_t p, int16_t opponent_pieces) {
  return p + opponent_pieces - 1 > MAX_WALK_LEVEL;
}

void leaf_by_depth_guard() {
  ++search.depth_guard_leaves;
  evaluate();
}

} // namespace

int16_t node_effort(int16_t count) {
  if (count <= 1) return 0;
  return count < 8 ? int16_t(count + 4) : int16_t(count / 4 + 9);
}

void search_node() {
  SearchState& st = search;
  const EngineSettings& es = engine_settings;
  MoveList& m = moves;
  const int16_t p = m.ply;
  const int16_t* count = position.piece_count;
  const int16_t white = int16_t(count[WHITE_MAN] + count[WHITE_KING]);
  const int16_t black = int16_t(count[BLACK_MAN] + count[BLACK_KING]);
  const Side side = position.side_to_move;
  if (st.positions_evaluated >= st.next_clock_check && st.clock_armed) {
    check_clock_in_tree();
    if (st.abort_state) return;
  }
  if (p <= es.best_line_depth) st.best_line[p][p] = 0;

  if (!record.capture_pending) {
    // A quiet node beyond the depth limit is a leaf, so there only captures
    // need listing. The search keeps the piece sets in step with the board.
    const bool leaf_unless_capture = st.effort > es.iq_level && p > 1;
    const int generations = es.double_generation ? 2 : 1;
    for (int g = 0; g < generations; ++g) {
      m.capture_found = 0;
      m.pieces_to_visit = side == WHITE ? white : black;
      if (leaf_unless_capture)
        list_captures_from_sets();
      else
        generate_moves_from_sets();
    }
  } else {
    m.capture_found = 1;
  }
  const int16_t opponent_pieces = side == WHITE ? black : white;
  if (m.capture_found && m.move_count >= 2 && walk_could_overflow(p, opponent_pieces)) return leaf_by_depth_guard();
  if (m.capture_found) keep_best_captures();

  if (p > 1 && m.capture_found && opponent_pieces == 1) return leave(win_for(side, p));
  if (variant.game_type == KING_RACE) {
    if (count[WHITE_KING] > 0) return leave(int16_t(WIN_SCORE - p));
    if (count[BLACK_KING] > 0) return leave(int16_t(p - WIN_SCORE));
  }
  if (!m.capture_found && st.effort > es.iq_level && p > 1) {
    evaluate();
    return;
  }
  if (m.move_count == 0) {
    ++st.positions_evaluated;
    return leave(win_for(opponent(side), p));
  }
  if (es.endgame_rules && !m.capture_found && 2 * st.effort > es.iq_level && king_ending(white, black)) return;

  st.effort = int16_t(st.effort + node_effort(m.move_count));
  if (es.killer_mode && m.move_count > 2 && st.killer_from[p] != 0) apply_killer();
  if (p <= es.hash_depth && es.iq_level - 20 > st.effort) probe_path_table();
  if (beyond_ply_limit(p)) return leaf_by_depth_guard();
  save_node_frame(p);

  if (p == 1) {
    st.cut_floor = 1;
    if (time_control.time_budget != 0 && m.move_count > 1) {
      iterative_deepening();
      return;
    }
  }
  const int16_t s = es.short_look_ahead;
  if (s != 0 && s + st.effort < es.iq_level && !st.shallow_mode && m.move_count > 1) {
    short_look_ahead(p);
    return;
  }
  st.first_move_extension = 0;
  search_moves();
}

void search_moves() {
  SearchState& st = search;
  const EngineSettings& es = engine_settings;
  MoveList& m = moves;
  int16_t* board = position.board;
  int16_t* count = position.piece_count;
  const EvalTables& t = eval_tables;
  const int16_t p = m.ply;
  PlyFrame& frame = st.frame[p];
  const Side side = position.side_to_move;
  const bool white_to_move = side == WHITE;
  st.killer_from[p] = st.killer_step[p] = 0;
  st.best_score[p] = white_to_move ? -OPEN_WINDOW : OPEN_WINDOW;
  const int16_t node_count = frame.move_count;

  for (int16_t i = 1; i <= node_count; ++i) {
    select_next_move(i);
    int16_t crowned = 0;
    const Square f = m.move_from[i];
    const int16_t s = m.move_step[i];
    const int16_t mover = board[f];
    frame.mover = mover;
    frame.path_key = uint8_t(move_key(f, s));
    board[f] = EMPTY;
    const Square to = Square(f + s);
    if (st.first_move_extension) {
      st.effort = int16_t(st.effort - 1);
      st.first_move_extension = 0;
    }
    if (p == 1) {
      if (es.varied_play == 1) st.positional_score = int16_t(st.positional_score + (next_random() & 1));
      const int16_t sla = es.short_look_ahead;
      if (es.deep_scan && sla != 0 && sla < es.iq_level && !st.shallow_mode)
        st.effort = int16_t(st.effort + (es.iq_level > 55 ? i : i / 2));
    }
    int16_t piece = mover;
    switch (mover) {
      case BLACK_MAN: st.positional_score = int16_t(st.positional_score + t.black_man_value[f] - t.black_man_value[to]); break;
      case BLACK_KING: st.positional_score = int16_t(st.positional_score + t.black_king_value[f] - t.black_king_value[to]); break;
      case WHITE_MAN: st.positional_score = int16_t(st.positional_score + t.white_man_value[to] - t.white_man_value[f]); break;
      case WHITE_KING: st.positional_score = int16_t(st.positional_score + t.white_king_value[to] - t.white_king_value[f]); break;
    }
    if (geometry.crown_row[to] == 1 && !(mover & KING_BIT)) {
      --count[mover];
      ++count[mover | KING_BIT];
      piece = int16_t(mover | KING_BIT);
      ++crowned;
    }
    board[to] = piece;
    move_in_sets(f, to, mover, piece);
    int16_t captured = 0;
    const Square x = Square(f + (s >> 1));
    if (m.capture_found == 1) {
      captured = board[x];
      --count[captured];
      board[x] = EMPTY;
      toggle_piece(x, captured);
      switch (captured) {
        case BLACK_MAN: st.positional_score = int16_t(st.positional_score + t.black_man_value[x]); break;
        case BLACK_KING: st.positional_score = int16_t(st.positional_score + t.black_king_value[x]); break;
        case WHITE_MAN: st.positional_score = int16_t(st.positional_score - t.white_man_value[x]); break;
        case WHITE_KING: st.positional_score = int16_t(st.positional_score - t.white_king_value[x]); break;
      }
    }
    frame.captured = captured;
    frame.index = i;
    frame.alpha = st.alpha;
    frame.beta = st.beta;
    open_nested_list(false);
    record.capture_pending = 0;
    if (m.capture_found == 1 && crowned == 0) {
      list_further_jumps(to);
      if (m.capture_found == 1)
        record.capture_pending = 1;
      else
        position.side_to_move = opponent(side);
    } else {
      position.side_to_move = opponent(side);
    }
    if (++m.ply > MAX_PLY) engine_fatal_stop("Ply overflow!");
    search_node();
    --m.ply;
    restore_node_frame(frame);
    close_nested_list(frame.move_count, false);
    {
      const Square f2 = m.move_from[i];
      const int16_t s2 = m.move_step[i];
      const int16_t placed = board[f2 + s2];
      board[f2 + s2] = EMPTY;
      board[f2] = frame.mover;
      move_in_sets(f2, f2 + s2, frame.mover, placed);
      if (frame.captured) {
        board[f2 + (s2 >> 1)] = frame.captured;
        toggle_piece(f2 + (s2 >> 1), frame.captured);
      }
    }
    if (st.abort_state) return;
    const int16_t score = st.eval_score;
    m.move_order[i] = score;
    if (white_to_move) {
      if (score > st.alpha) st.alpha = score;
    } else if (score < st.beta) {
      st.beta = score;
    }
    if (white_to_move ? score > st.best_score[p] : score < st.best_score[p]) {
      st.best_score[p] = score;
      st.killer_from[p] = f;
      st.killer_step[p] = s;
      if (p <= es.hash_depth && es.iq_level - 15 > st.effort) store_path();
      const int16_t depth = es.best_line_depth;
      if (p < depth) {
        st.best_line[p][p] = uint16_t(to * 256 + f);
        int j = p + 1;
        for (; j < depth && st.best_line[p + 1][j] != 0; ++j) st.best_line[p][j] = st.best_line[p + 1][j];
        st.best_line[p][j] = 0;
      }
      if (p > st.cut_floor && (white_to_move ? score >= st.beta : score <= st.alpha)) return;
    }
    if (p == 1) after_root_move(i);
  }
  st.eval_score = st.best_score[p];
}

void select_next_move(int16_t i) {
  MoveList& m = moves;
  const int16_t count = m.move_count;
  if (i >= count) return;
  int16_t best = i;
  if (position.side_to_move == WHITE) {
    for (int16_t j = int16_t(i + 1); j <= count; ++j)
      if (m.move_order[j] > m.move_order[best]) best = j;
  } else {
    for (int16_t j = int16_t(i + 1); j <= count; ++j)
      if (m.move_order[j] < m.move_order[best]) best = j;
  }
  if (best == i) return;
  std::swap(m.move_from[i], m.move_from[best]);
  std::swap(m.move_step[i], m.move_step[best]);
  std::swap(m.move_order[i], m.move_order[best]);
}

void apply_killer() {
  MoveList& m = moves;
  const int16_t p = m.ply;
  const int16_t from = search.killer_from[p], step = search.killer_step[p];
  for (int16_t j = 1; j <= m.move_count; ++j)
    if (m.move_from[j] == from && m.move_step[j] == step) {
      m.move_order[j] = position.side_to_move == WHITE ? 10000 : -10000;
      return;
    }
}
