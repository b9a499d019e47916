#pragma once
// Tells the scene manager how to build every scene and overlay by name.
class Storyboard;

void registerScenes(Storyboard& board);
