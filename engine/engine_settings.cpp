/*
 * Defines the one shared settings object, starting from the struct's defaults.
 */
#include "engine/engine_settings.h"

EngineSettings engine_settings;
