/*
 * Defines the drawing switches at their defaults: sprites are batched, nothing is left out.
 */
#include "render/draw_switches.h"

DrawShortcuts drawShortcuts;
DrawOmissions drawOmissions;
bool particleImmediateMode = false;
