#include "engine/search.h"

#include <utility>

#include "board/board.h"
#include "engine/engine_settings.h"
#include "engine/evaluate.h"
#include "engine/iterative_deepening.h"
#include "engine/path_table.h"
#include "engine/scoped_setting.h"
#include "engine/search_state.h"
#include "platform/pc.h"

// Along the path the window, the effort and the positional score of a node
// travel as arguments; the globals hold what the move generator, the capture
// walk, evaluate and the path table read (the board, the piece sets and
// counts, the side to move, the ply, the list starts, the positional score
// of the node being scored) and what the callers of search_node and
// search_moves read back.

namespace {

// The score of a win for `winner` found at ply p.
inline int16_t win_score(Side winner, int16_t p) {
  return winner == WHITE ? int16_t(WIN_SCORE - p) : int16_t(p - WIN_SCORE);
}

inline int16_t leave(int16_t score) {
  search.eval_score = score;
  return score;
}

// A king race that a king has decided: its win score, left in eval_score.
inline bool king_race_decided(int16_t p) {
  const Side king = king_race_winner(position.piece_count);
  if (king == NO_WINNER) return false;
  leave(win_score(king, p));
  return true;
}

// King endings against a lone piece: three or more kings (or two against a
// man) win; two kings against a king hold only a small edge.
bool king_ending(int16_t white, int16_t black, Side side, int16_t effort) {
  const EngineSettings& es = engine_settings;
  const int16_t* count = position.piece_count;
  if (white == 1 && count[BLACK_KING] >= 2 && side == BLACK) {
    if (count[BLACK_KING] >= 3 || count[WHITE_MAN] == 1) {
      leave(int16_t(evaluate() - 10000));
      return true;
    }
    if (3 * effort > 2 * es.iq_level) {
      leave(int16_t(evaluate() - 30));
      return true;
    }
  } else if (black == 1 && count[WHITE_KING] >= 2 && side == WHITE) {
    if (count[WHITE_KING] >= 3 || count[BLACK_MAN] == 1) {
      leave(int16_t(evaluate() + 10000));
      return true;
    }
    if (3 * effort > 2 * es.iq_level) {
      leave(int16_t(evaluate() + 30));
      return true;
    }
  }
  return false;
}

// The ply counter is shared with the capture walk: a node whose moves would
// pass the search's last ply, or whose walk could pass the walk's last
// level, is scored where it stands.
inline bool beyond_ply_limit(int16_t p) { return p >= MAX_PLY; }
inline bool walk_could_overflow(int16_t p, int16_t opponent_pieces) {
  return p + opponent_pieces - 1 > MAX_WALK_LEVEL;
}

int16_t leaf_by_depth_guard() {
  ++search.depth_guard_leaves;
  return evaluate();
}

// What a node hands to the loop over its moves.
struct NodeState {
  int16_t p;
  Side side;
  int16_t effort;
  int16_t positional_score;
};

// Nodes with more than this effort left before iq_level give a
// single-threaded host its turn when it is due; the DEEP search below them
// runs through without one, so only the shallow part of the tree ever waits
// for the host (a page's compiler then leaves the deep part free of the
// machinery of waiting). The effort left bounds a deep subtree's size at any
// level, short enough for the page to keep its turns.
constexpr int16_t SHALLOW_EFFORT = 40;
inline bool deep_below(int16_t effort) { return engine_settings.iq_level - effort <= SHALLOW_EFFORT; }

// The node passed as six words, which the calling convention keeps in
// registers.
template <bool DEEP>
int16_t node_after_listing(int16_t p, Side side, int16_t effort, int16_t positional_score, int16_t alpha,
                           int16_t beta);
template <bool DEEP>
inline int16_t node_after_listing(NodeState n, int16_t alpha, int16_t beta) {
  return node_after_listing<DEEP>(n.p, n.side, n.effort, n.positional_score, alpha, beta);
}
template <bool DEEP>
int16_t try_moves(NodeState n, int16_t count, int16_t capture_found, int16_t alpha, int16_t beta,
                  bool extend_first);

// The list of the node's moves (captures alone once there are any) into the
// list at the current starts; returns capture_found. A quiet node beyond
// the depth limit is a leaf, so there only captures need listing. The
// search keeps the piece sets in step with the board.
[[gnu::always_inline]] inline int16_t list_node_moves(bool leaf_unless_capture) {
  MoveList& m = moves;
  const int generations = engine_settings.double_generation ? 2 : 1;
  for (int g = 0; g < generations; ++g) {
    m.capture_found = 0;
    if (leaf_unless_capture)
      list_captures_from_sets();
    else
      generate_moves_from_sets();
  }
  return m.capture_found;
}

// A node from its entry: the clock, the best line's row, its list; a quiet
// leaf is scored here. With `pending` the piece that just jumped must jump
// on, and its jumps are listed already. moves.ply is n.p.
template <bool DEEP>
[[gnu::always_inline]] inline int16_t enter_node(NodeState n, int16_t alpha, int16_t beta, bool pending) {
  SearchState& st = search;
  const EngineSettings& es = engine_settings;
  const int16_t p = n.p;
  // Unsigned: a count restarted at 0 offers the turn at once.
  if (!DEEP && st.positions_evaluated - st.host_turn_offered >= HOST_TURN_INTERVAL) {
    st.host_turn_offered = st.positions_evaluated;
    pc::host_turn();
  }
  if (st.clock_armed && st.positions_evaluated >= st.next_clock_check) {
    check_clock_in_tree();
    if (st.abort_state) return 0;
  }
  if (p <= es.best_line_depth) st.best_line[p][p] = 0;
  if (pending) {
    moves.capture_found = 1;
    return node_after_listing<DEEP>(n, alpha, beta);
  }
  const bool leaf_unless_capture = n.effort > es.iq_level && p > 1;
  if (list_node_moves(leaf_unless_capture) || !leaf_unless_capture) return node_after_listing<DEEP>(n, alpha, beta);
  if (king_race_decided(p)) return st.eval_score;
  return evaluate();
}

// What the loop knows of the order values of a list: the move generator
// writes them as 0, and the killer raises one of them.
enum class Orders { TIED, ONE_RAISED, ANY };

// Brings the best-ordered of moves i to count to position i.
[[gnu::always_inline]] inline void bring_best_forward(int16_t* from, int16_t* step, int16_t* order, int16_t i,
                                                      int16_t count, bool white) {
  if (i >= count) return;
  int16_t best = i;
  int16_t best_order = order[i];
  if (white) {
    for (int16_t j = int16_t(i + 1); j <= count; ++j)
      if (order[j] > best_order) best = j, best_order = order[j];
  } else {
    for (int16_t j = int16_t(i + 1); j <= count; ++j)
      if (order[j] < best_order) best = j, best_order = order[j];
  }
  if (best == i) return;
  std::swap(from[i], from[best]);
  std::swap(step[i], step[best]);
  std::swap(order[i], order[best]);
}

// Tries the node's `count` moves in order, each child searched with the
// window as it stands; returns the node's score (search.eval_score too),
// or 0 with abort_state set. Leaves the board, the counts, the side to
// move, the ply and the list starts and count as it found them.
template <bool DEEP>
[[gnu::always_inline]] inline int16_t moves_loop(NodeState n, int16_t count, int16_t capture_found, int16_t alpha,
                                                 int16_t beta, bool extend_first, Orders orders) {
  SearchState& st = search;
  const EngineSettings& es = engine_settings;
  MoveList& m = moves;
  const int16_t p = n.p;
  const Side side = n.side;
  PlyFrame& frame = st.frame[p];
  const bool white_to_move = side == WHITE;
  st.killer_from[p] = st.killer_step[p] = 0;
  int16_t best_score = white_to_move ? -OPEN_WINDOW : OPEN_WINDOW;
  st.best_score[p] = best_score;
  if (count <= 0) return leave(best_score);

  int16_t* const from_list = m.move_from;
  int16_t* const step_list = m.move_step;
  int16_t* const order_list = m.move_order;
  // The children's lists start right after this one.
  NestedList children(count);
  const Side other = opponent(side);
  const int16_t q = int16_t(p + 1);

  // Where the values left to try never rise (never fall, for Black) the
  // selection keeps each in place, so it is skipped. The values after the
  // move being tried do not change while it is searched.
  auto ordered_from = [&](int16_t first) {
    for (int16_t j = int16_t(first + 1); j <= count; ++j)
      if (white_to_move ? order_list[j] > order_list[j - 1] : order_list[j] < order_list[j - 1]) return false;
    return true;
  };
  bool ordered = orders == Orders::TIED || (orders == Orders::ANY && ordered_from(1));
  for (int16_t i = 1; i <= count; ++i) {
    if (!ordered) {
      bring_best_forward(from_list, step_list, order_list, i, count, white_to_move);
      // Once the raised value (usually a killer or a remembered move) has
      // gone first the rest tie.
      if (i == 1) ordered = orders == Orders::ONE_RAISED || ordered_from(2);
    }
    const Square f = from_list[i];
    const int16_t s = step_list[i];
    // The path table reads the keys of its plies only.
    if (p <= es.hash_depth) frame.path_key = uint8_t(move_key(f, s));
    NodeState child{q, other, n.effort, n.positional_score};
    if (extend_first) {
      child.effort = int16_t(child.effort - 1);
      extend_first = false;
    }
    if (!DEEP && p == 1) {
      if (es.varied_play == 1) child.positional_score = int16_t(child.positional_score + (next_random() & 1));
      const int16_t sla = es.short_look_ahead;
      if (es.deep_scan && sla != 0 && sla < es.iq_level && !st.shallow_mode)
        child.effort = int16_t(child.effort + (es.iq_level > 55 ? i : i / 2));
    }
    const MadeStep made = make_step(f, s, capture_found == 1);
    const Square to = made.to;
    child.positional_score = positional_after(child.positional_score, made);
    st.positional_score = child.positional_score;
    frame.index = i;
    // The node the jump leads to chooses among the further jumps, once its
    // guard against a too deep capture walk has passed.
    const bool pending = capture_found == 1 && jumps_on<false>(made);
    record.capture_pending = pending ? 1 : 0;
    if (pending) child.side = side;
    position.side_to_move = child.side;
    m.ply = q;
    if (q > MAX_PLY) engine_fatal_stop("Ply overflow!");
    // Only a build whose host shares the thread has a deep search of its own.
    const bool deep = pc::SHARES_HOST_THREAD && (DEEP || deep_below(child.effort));
    const int16_t score =
        deep ? enter_node<true>(child, alpha, beta, pending) : enter_node<false>(child, alpha, beta, pending);
    m.ply = p;
    position.side_to_move = side;
    take_back_step(made);
    if (st.abort_state) return 0;
    order_list[i] = score;
    if (white_to_move) {
      if (score > alpha) alpha = score;
    } else if (score < beta) {
      beta = score;
    }
    if (white_to_move ? score > best_score : score < best_score) {
      best_score = score;
      st.best_score[p] = score;
      st.killer_from[p] = f;
      st.killer_step[p] = s;
      if (p <= es.hash_depth && es.iq_level - 15 > n.effort) store_path();
      const int16_t depth = es.best_line_depth;
      if (p < depth) {
        st.best_line[p][p] = uint16_t(to * 256 + f);
        int j = p + 1;
        for (; j < depth && st.best_line[p + 1][j] != 0; ++j) st.best_line[p][j] = st.best_line[p + 1][j];
        st.best_line[p][j] = 0;
      }
      if (p > st.cut_floor && (white_to_move ? score >= beta : score <= alpha)) return score;
    }
    // The report after a root move reads the root's list.
    if (!DEEP && p == 1) children.with_parent([i] { after_root_move(i); });
  }
  return leave(best_score);
}

// The loop on its own, for the short look-ahead and for search_moves.
template <bool DEEP>
int16_t try_moves(NodeState n, int16_t count, int16_t capture_found, int16_t alpha, int16_t beta,
                  bool extend_first) {
  return moves_loop<DEEP>(n, count, capture_found, alpha, beta, extend_first, Orders::ANY);
}

template <bool DEEP>
int16_t short_look_ahead(NodeState n, int16_t count, int16_t capture_found, int16_t alpha, int16_t beta) {
  SearchState& st = search;
  EngineSettings& es = engine_settings;
  st.shallow_mode = 1;
  st.cut_floor = n.p;
  st.first_move_extension = 0;
  {
    // The shallow pass looks half as far.
    const ScopedSetting half_depth(es.iq_level, int16_t(es.iq_level >> 1));
    // Leaves every move's shallow score in its move_order.
    try_moves<DEEP>(n, count, capture_found, -OPEN_WINDOW, OPEN_WINDOW, false);
  }
  if (st.abort_state) return 0;
  st.shallow_mode = 0;
  st.cut_floor = 1;
  return try_moves<DEEP>(n, count, capture_found, alpha, beta, true);
}

void save_node_frame(int16_t p) { search.frame[p].move_count = moves.move_count; }

// The node once its list stands: moves.move_count, moves.capture_found.
template <bool DEEP>
[[gnu::hot]] int16_t node_after_listing(const int16_t p, const Side side, int16_t effort, int16_t positional_score,
                                        int16_t alpha, int16_t beta) {
  SearchState& st = search;
  const EngineSettings& es = engine_settings;
  MoveList& m = moves;
  NodeState n{p, side, effort, positional_score};
  const int16_t* count = position.piece_count;
  const int16_t white = int16_t(count[WHITE_MAN] + count[WHITE_KING]);
  const int16_t black = int16_t(count[BLACK_MAN] + count[BLACK_KING]);
  const int16_t capture_found = m.capture_found;
  const int16_t opponent_pieces = side == WHITE ? black : white;
  if (capture_found && m.move_count >= 2 && walk_could_overflow(p, opponent_pieces)) return leaf_by_depth_guard();
  // A lone capture needs no choosing (keep_best_captures leaves it too).
  if (capture_found && m.move_count >= 2) keep_best_captures();

  // The capture takes the opponent's last piece.
  if (p > 1 && capture_found && opponent_pieces == 1) return leave(win_score(winner_without_move(opponent(side)), p));
  if (king_race_decided(p)) return st.eval_score;
  if (!capture_found && n.effort > es.iq_level && p > 1) return evaluate();
  const int16_t move_count = m.move_count;
  if (move_count == 0) {
    ++st.positions_evaluated;
    return leave(win_score(winner_without_move(side), p));
  }
  if (es.endgame_rules && !capture_found && 2 * n.effort > es.iq_level && king_ending(white, black, side, n.effort))
    return st.eval_score;

  n.effort = int16_t(n.effort + node_effort(move_count));
  // Inside the tree the node's list is fresh from the move generator; the
  // root's comes from the caller.
  Orders orders = p == 1 ? Orders::ANY : Orders::TIED;
  if (es.killer_mode && move_count > 2 && st.killer_from[p] != 0) {
    apply_killer();
    if (orders == Orders::TIED) orders = Orders::ONE_RAISED;
  }
  if (p <= es.hash_depth && es.iq_level - 20 > n.effort) {
    probe_path_table();
    orders = Orders::ANY;
  }
  if (beyond_ply_limit(p)) return leaf_by_depth_guard();
  save_node_frame(p);

  if (!DEEP && p == 1) {
    st.cut_floor = 1;
    if (time_control.time_budget != 0 && m.move_count > 1) {
      // The deepening loop calls search_moves, which takes the node from
      // the globals.
      st.effort = n.effort;
      iterative_deepening();
      return st.eval_score;
    }
  }
  const int16_t sla = es.short_look_ahead;
  if (sla != 0 && sla + n.effort < es.iq_level && !st.shallow_mode && m.move_count > 1)
    return short_look_ahead<DEEP>(n, m.move_count, capture_found, alpha, beta);
  st.first_move_extension = 0;
  return moves_loop<DEEP>(n, m.move_count, capture_found, alpha, beta, false, orders);
}

} // namespace

int16_t node_effort(int16_t count) {
  if (count <= 1) return 0;
  return count < 8 ? int16_t(count + 4) : int16_t(count / 4 + 9);
}

void search_node() {
  SearchState& st = search;
  const int16_t positional_score = st.positional_score;
  const int16_t p = moves.ply;
  const NodeState n{p, position.side_to_move, st.effort, positional_score};
  const bool pending = record.capture_pending != 0;
  enter_node<false>(n, st.alpha, st.beta, pending);
  st.positional_score = positional_score;
}

void search_moves() {
  SearchState& st = search;
  MoveList& m = moves;
  const int16_t p = m.ply;
  const NodeState n{p, position.side_to_move, st.effort, st.positional_score};
  const int16_t capture_found = m.capture_found;
  const bool extend_first = st.first_move_extension != 0;
  const int16_t count = st.frame[p].move_count;
  if (count > 0) st.first_move_extension = 0;
  try_moves<false>(n, count, capture_found, st.alpha, st.beta, extend_first);
  if (count <= 0) return;
  // The node's own values stand again, as after each of its moves.
  st.effort = n.effort;
  st.positional_score = n.positional_score;
  m.capture_found = capture_found;
}

void select_next_move(int16_t i) {
  MoveList& m = moves;
  bring_best_forward(m.move_from, m.move_step, m.move_order, i, m.move_count, position.side_to_move == WHITE);
}

void apply_killer() {
  MoveList& m = moves;
  const int16_t p = m.ply;
  const int16_t from = search.killer_from[p], step = search.killer_step[p];
  for (int16_t j = 1; j <= m.move_count; ++j)
    if (m.move_from[j] == from && m.move_step[j] == step) {
      m.move_order[j] = position.side_to_move == WHITE ? KILLER_ORDER : -KILLER_ORDER;
      return;
    }
}
