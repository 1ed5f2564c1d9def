#pragma once
// Hands and how they settle, in the rules' order of precedence and the dealer's play: one
// table for the rules' own test and for the table's, which plays each hand through the
// window.

#include "rules/settlement.h"

#include <vector>

struct SettlementCase {
    const char* name;
    std::vector<int> dealer; // the dealer's card values from slot 1; later ones are there to draw
    std::vector<int> player; // the player's from slot 8; everything past the second is hit
    const char* result;      // the result's text, as the table shows it
    int returnMultiple;      // the stake times this comes back to the bankroll
    Tally tally;
    int dealerTotal;
    int playerTotal;
    int dealerCards; // the dealer's cards once the dealer stands
};

// clang-format off
inline const std::vector<SettlementCase> kSettlementCases = {
    {"blackjack beats a dealer blackjack",              {11, 10},              {11, 10},               "BLACK JACK!", 3, Tally::Win,  21, 21, 2},
    {"blackjack beats a dealer's drawn 21",             {10, 6, 5},            {10, 11},               "BLACK JACK!", 3, Tally::Win,  21, 21, 3},
    {"three sevens beat a dealer 21",                   {10, 11},              {7, 7, 7},              "3SEVEN!",     3, Tally::Win,  21, 21, 2},
    {"two sevens and a six are a plain hand",           {10, 7},               {7, 7, 6},              "WIN!",        2, Tally::Win,  17, 20, 2},
    {"six cards beat a higher dealer",                  {10, 10},              {2, 3, 2, 4, 3, 5},     "6CARDS!",     3, Tally::Win,  20, 19, 2},
    {"seven cards beat a dealer 21",                    {10, 11},              {2, 2, 3, 2, 3, 4, 2},  "7CARDS!",     4, Tally::Win,  21, 18, 2},
    {"a bust loses against a dealer bust",              {10, 6, 10},           {10, 6, 10},            "LOSE!",       0, Tally::Loss, 26, 26, 3},
    {"six cards with a bust lose",                      {10, 10},              {5, 5, 3, 2, 2, 10},    "LOSE!",       0, Tally::Loss, 20, 27, 2},
    {"seven cards with a bust lose",                    {10, 9},               {2, 2, 2, 2, 3, 4, 10}, "LOSE!",       0, Tally::Loss, 19, 25, 2},
    {"21 in three cards other than sevens is compared", {10, 11},              {6, 8, 7},              "DRAW!",       1, Tally::None, 21, 21, 2},
    {"equal totals draw",                               {10, 10},              {10, 10},               "DRAW!",       1, Tally::None, 20, 20, 2},
    {"a higher total wins",                             {10, 8},               {10, 9},                "WIN!",        2, Tally::Win,  18, 19, 2},
    {"a lower total loses",                             {10, 9},               {10, 7},                "LOSE!",       0, Tally::Loss, 19, 17, 2},
    {"a dealer bust wins",                              {10, 6, 6},            {10, 8},                "WIN!",        2, Tally::Win,  22, 18, 3},
    {"the dealer stands on a soft 17",                  {11, 6, 10},           {10, 8},                "WIN!",        2, Tally::Win,  17, 18, 2},
    {"the dealer stands on a hard 17",                  {10, 7, 4},            {10, 8},                "WIN!",        2, Tally::Win,  17, 18, 2},
    {"the dealer draws to 16",                          {10, 6, 2},            {10, 8},                "DRAW!",       1, Tally::None, 18, 18, 3},
    {"the dealer's two aces draw a 5 and stop",         {11, 11, 5},           {10, 9},                "WIN!",        2, Tally::Win,  17, 19, 3},
    {"the dealer's ace softens late and draws on",      {11, 5, 10, 3},        {10, 8},                "LOSE!",       0, Tally::Loss, 19, 18, 4},
    {"seven dealer cards under 17 stand",               {2, 2, 2, 2, 2, 2, 2}, {10, 8},                "WIN!",        2, Tally::Win,  14, 18, 7},
};
// clang-format on
