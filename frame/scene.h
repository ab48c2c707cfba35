// One-time scene start-up: the lookup tables, the seed, the first camera,
// the companion style and the four textures.
#pragma once

void BuildTables();
void StartScene();
