#pragma once
// The card pictures, drawn with our own shapes: suit symbols and rank characters are paths
// made here, so no installed font changes a single pixel.

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

inline constexpr int kCardWidth = 55;
inline constexpr int kCardHeight = 79;

// The table's green, which shows around the rounded corners.
inline const QColor kTableGreen(0, 128, 0);

// Suit letters as the picture file names use them.
enum class Suit { Spades = 0, Hearts = 1, Diamonds = 2, Clubs = 3 };
inline constexpr char kSuitLetters[] = {'A', 'B', 'C', 'D'};

bool IsRed(Suit suit);
QColor SuitColour(Suit suit);

// The suit symbol, scaled to fit the box and centred in it.
QPainterPath SuitPath(Suit suit, const QRectF& box);

// The rank text ("A", "2" ... "10", "J", "Q", "K") as an outline, the characters' top-left
// at `topLeft`, `height` pixels tall, drawn with strokes of `weight` pixels.
QPainterPath RankPath(int rank, QPointF topLeft, double height, double weight);

// One picture, 55 x 79, opaque: a face (rank 1 to 13), the back, or the empty place. At a
// scale of 2 or 3 the same design is drawn at that many pixels per design pixel, for
// high-density displays.
QImage CardFace(Suit suit, int rank, int scale = 1);
QImage CardBack(int scale = 1);
QImage EmptyPlace(int scale = 1);
