// The built-in English interface texts, in use until a language file is
// applied. Slot 13 is stored with its characters reversed, as it is shown.
#include "text_lines.h"

// Each of the 90 rows is a fixed 4096-byte buffer that a language file writes over in place, so
// every text must fit in 4095 characters and a zero; a shorter initializer leaves the rest of its
// row zero. A '\n' in a text starts a new line when the renderer lays it out. Rows 73 and 74 hold
// names, not shown text: 74 matches the name of texture row 88, the font picture. No text here
// holds a '^', so no byte is taken as a glyph escape.
char gTextLines[kTextLineCount][kTextLineSize] = {
    // the game's title and window title
    "Kip's Game", // 0
    // fortunes, 1 to 14 (13 is stored reversed)
    "Great job - keep it up!", // 1
    "You're a star.", // 2
    "You are braver than you know.", // 3
    "Every day you get\na little stronger.", // 4
    "It's okay to have a bad day.\nTomorrow is a new one!", // 5
    "Your smile makes the world\nbrighter.", // 6
    "You can do hard things!", // 7
    "Kip thinks you are awesome!", // 8
    "Rest up, drink water,\nand keep on smiling.", // 9
    "Being kind is a superpower.", // 10
    "You are never alone.\nYour friends are with you!", // 11
    "One step at a time -\nyou've got this!", // 12
    "?sdrawkcab siht daer uoy naC", // 13
    "Laughing is good medicine!", // 14
    // help pages, 15 to 36
    "Welcome to Kip's Game!", // 15
    "Ride your board, pop the bad cells and beat the monsters. Win all seven shields to help Kip get well!", // 16
    "Find more help and news at www.example.org/kipsgame", // 17
    "Find Seven Shields", // 18
    "Every level hides a shield. Pop all the bad cells, then grab the shield to win it!", // 19
    "Chicken Pox", // 20
    "Fever", // 21
    "Bleeding", // 22
    "Hair Loss", // 23
    "Barf", // 24
    "Rash", // 25
    "Colds", // 26
    "Defeat Monsters", // 27
    "Each level has a monster that spreads bad cells. Hit it again and again until it gives up!", // 28
    "Staying Healthy", // 29
    "HEALTH: fly to a hospital bubble.\nAMMO: fly to a pharmacy bubble.\nATTITUDE: fly to a home bubble.\nKeep all three full to stay strong!", // 30
    "Setbacks", // 31
    "Watch out for the zappy walls! They bounce you back and take away some ATTITUDE.", // 32
    "Weapons and Ammo", // 33
    "Grab a weapon bubble to get a new weapon. Collect three of the same for a super shot! Every shot uses AMMO.", // 34
    "Customize Kip's Game!", // 35
    "Make your own rider! Paint a picture and save it as player_Name.jpg in the textures folder. Add a black and white mask called player_Name_mask.jpg. New boards work the same way, as board_Name.jpg.", // 36
    // button captions, 37 to 51
    "Brightkite", // 37
    "How to Play", // 38
    "Thanks!", // 39
    "Options", // 40
    "Message from Kip", // 41
    "Quit", // 42
    "One Player", // 43
    "Two Players", // 44
    "Go Back", // 45
    "Play", // 46
    "Start a brand new game", // 47
    "Continue where you left off", // 48
    "Yes, bye bye.", // 49
    "No, keep playing!", // 50
    "Next", // 51
    // the charity page, 52 to 58
    "The Fernvale", // 52
    "BRIGHTKITE KIDS", // 53
    "Kip's Game was made for children who spend time in hospital. When you are ill, a fun game can make the long hours fly by.\nThe Fernvale friends of Brightkite visit children in hospital, bring games and books, and help whole families feel a little more at home.", // 54
    "Click a button below to find out more on the web.", // 55
    "Make a Donation", // 56
    "Visit Brightkite", // 57
    "Kip's Game Page", // 58
    // page titles and option labels, 59 to 68
    "A Message From Kip!", // 59
    "Game Options", // 60
    "Start in a window", // 61
    "Use high-quality graphics", // 62
    "Enable sound effects", // 63
    "Enable character voices", // 64
    "Enable wavy cells", // 65
    "Enable auto-save", // 66
    "Thank you to everyone\nwho helped make Kip's Game!", // 67
    "Are you sure you\nwant to quit?", // 68
    // the version line (not shown)
    "Kip's Game - Release 1", // 69
    // the title screen's welcome
    "Welcome! Find updates at www.example.org/kipsgame", // 70
    // new and continue
    "New Game", // 71
    "Continue Game", // 72
    // font description name
    "font2Ar24", // 73
    // font picture name
    "font2Ar24000", // 74
    // checkpoint
    "----Checkpoint1----", // 75
    // short labels, 76 to 89
    "Thank you!", // 76
    "COMPLETE", // 77
    "Play!", // 78
    "PLAY\nEASY", // 79
    "PLAY\nMEDIUM", // 80
    "PLAY\nHARD", // 81
    "You Win!", // 82
    "Player 1", // 83
    "Player 2", // 84
    "Move", // 85
    "Stop", // 86
    "Fire", // 87
    "Switch Weapon", // 88
    "Adjust Camera", // 89
};
