// The menu: its screens, buttons and overlay pages.
#pragma once

class Menu {
public:
    Menu();

    // A mouse button went down at window pixel (x, y).
    void Click(int x, int y);
    // The mouse moved to window pixel (x, y).
    void Hover(int x, int y);

    int screen = 0; // the current MenuScreen
};

extern Menu* gMenu;
