// The engine's state as at power-on: its settings, the time control, the
// search's working state, the evaluation tables, the path table (detached
// from any far block: attach_path_table gives it its place again) and the
// display hooks (empty: the layer above installs them again).
#pragma once

void reset_engine_state();
