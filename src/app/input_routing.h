// Where input goes beyond the key state (engine/input): Escape's pause
// toggle, and the routing of mouse clicks and motion.
#pragma once

// Escape toggles the pause in the hub and in levels. The key callbacks call
// it for every key going down, before its state is set.
void HandleEscape(int key);

// GLUT mouse events (window pixels, y down): to the menu in game mode 0 and
// on the pause screen; a click in an unpaused hub or level pauses it.
void HandleMouseButton(int button, int state, int x, int y);
void HandleMouseMotion(int x, int y);

// Where a button going down goes in a game mode and pause state.
enum class MouseRoute { Nothing, Menu, Pause };
MouseRoute RouteMouseButton(int gameMode, bool paused);
bool MotionReachesMenu(int gameMode, bool paused);
