/*
 * Defines the one shared hook table, with every hook initially null.
 */
#include "engine/engine_display.h"

EngineDisplay engine_display;
