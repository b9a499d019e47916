#pragma once
// Creating and releasing the published services and game modules, in the
// documented order. Each global is empty until its line here runs.

// Globals 1 to 15: storyboard, VER, FPS, ADM, AUD, CSH, DBG, GUI, PAU, SCR,
// SOC, USR, UTL, ActorList, DancingText.
void createServices();
// Globals 19 to 26: Board, BoardLayouts, Path, Hole, Game, Actors, Spinner,
// Preloader.
void createGameModules();
// Everything above, scenes first (they still use the services as they go),
// then the rest in the reverse order of creation.
void releaseServices();
